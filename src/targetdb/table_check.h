#pragma once
// Reads every table of a database folder whole before a job carries it into
// a new file: a damaged table stops the job instead of being copied.

#include <filesystem>

namespace travesa::targetdb {

// Opens each table (every ".DB" file directly in `folder`) with its indexes
// and validity checks, read-only, and reads each of its rows. Throws Error
// naming the first table that cannot be read with what the engine found
// (messages::kDamagedTable when the engine's message does not name it).
void ReadEveryTable(const std::filesystem::path& folder);

}  // namespace travesa::targetdb
