#pragma once
// What the archive targets do with a file once it is on disk: open it as a
// database file, list, verify and extract it, going on past every failed
// file so that the rest of the input is read too. Any crash or sanitizer
// report is a finding, and so is a file that appears below `root` anywhere
// but in `extract` or among `kept` (a name escaping the extraction folder).

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "archive/archive.h"

namespace fuzz {

// What the targets give every archive run: one thread, so that what a run
// covers follows from its input alone.
inline travesa::archive::RunCallbacks OneThread() {
  travesa::archive::RunCallbacks callbacks;
  callbacks.threads = 1;
  return callbacks;
}

inline void ExerciseDatabaseFile(const std::filesystem::path& file, const std::filesystem::path& root,
                                 const std::filesystem::path& extract,
                                 const std::vector<std::filesystem::path>& kept) {
  namespace fs = std::filesystem;
  fs::create_directories(extract);
  travesa::archive::RunCallbacks go_on = OneThread();
  go_on.on_failed_file = [](const std::exception&, const travesa::archive::FileEntry&) {
    return travesa::archive::FailedFileDecision::kContinue;
  };
  try {
    travesa::archive::DatabaseFile database(file, go_on);
    database.List();
    database.Verify();
    database.UnpackInto(extract);
  } catch (const std::exception&) {
  }
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    const fs::path& path = item.path();
    const bool expected = path == extract || path.string().starts_with(extract.string() + "/") ||
                          std::find(kept.begin(), kept.end(), path) != kept.end();
    if (!expected) std::abort();
  }
  std::error_code ignored;
  fs::remove_all(extract, ignored);
}

}  // namespace fuzz
