#pragma once
// What a reading or writing run tells its caller while it works: how far it
// has got, and which file failed, asking whether to go on; and the threads
// the caller gives it.

#include <exception>
#include <functional>

#include "archive/format.h"

namespace travesa::archive {

// What becomes of a run when one of its files failed: it skips the file and
// goes on, or it stops.
enum class FailedFileDecision { kContinue, kAbort };

using FailedFileHandler =
    std::function<FailedFileDecision(const std::exception& error, const FileEntry& entry)>;

// Percent of the run done, 0 to 100.
using ProgressCallback = std::function<void(int percent)>;

// An entry an extraction leaves out, unasked, because its name would lead
// outside the destination.
using LeftOutCallback = std::function<void(const FileEntry& entry)>;

// All are optional. Without a handler a failed file stops the run with its
// own error; with one, kAbort stops it with archive::Aborted.
struct RunCallbacks {
  ProgressCallback on_progress;
  FailedFileHandler on_failed_file;
  // A run starts: a handler that remembers answers for the rest of a run
  // forgets them here.
  std::function<void()> on_run_start;
  // The threads its blocks are worked on (ThreadsFromSetting); 0: one per
  // core. The bytes written are the same for any number.
  unsigned threads = 0;
  LeftOutCallback on_left_out = {};
};

}  // namespace travesa::archive
