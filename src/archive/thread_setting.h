#pragma once
// How many threads the archive packs and unpacks on. The archive reads no
// environment: a program reads kThreadsVariable once and hands what
// ThreadsFromSetting makes of it to its runs (RunCallbacks::threads).

#include <optional>
#include <string>

namespace travesa::archive {

// The variable that sets the threads; unset, one per core.
inline constexpr char kThreadsVariable[] = "TRAVESA_ARCHIVE_THREADS";
// The most threads a run starts, whatever it is asked for.
inline constexpr unsigned kMaxArchiveThreads = 16;

// The threads a value of the variable asks for: its number when it is a
// positive one, else 0 (one per core). Reads no environment.
unsigned ThreadsFromSetting(const std::optional<std::string>& setting);

// Threads for packing and unpacking: `wanted` when it is positive, else one
// per core the process may run on; never more than kMaxArchiveThreads. 1 runs every block on the
// calling thread. Other work that goes with a run's (checking what it is
// to pack) takes as many.
unsigned ArchiveThreads(unsigned wanted);

}  // namespace travesa::archive
