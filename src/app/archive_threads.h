#pragma once
// The threads the programs' archive runs work on, as the user sets them.

namespace travesa::app {

// What TRAVESA_ARCHIVE_THREADS asks for (archive::ThreadsFromSetting): its
// positive number, else 0, one per core. Read from the environment at each
// call, so a caller reads it once and keeps it.
unsigned ArchiveThreadsSetting();

}  // namespace travesa::app
