#pragma once
// Moving a database between its file and a working folder through the
// archive component: the workspace's only calls into it. What the archive
// reports while it works (progress, a file it could not handle) goes to the
// caller's handlers; nothing here talks to the user.

#include <exception>
#include <filesystem>
#include <functional>

namespace travesa::archive {
struct FileEntry;
}

namespace travesa::workspace {

// The answer to a file the archive could not handle.
enum class FailedFileDecision {
  kContinue,               // skip the file and go on
  kContinueWithoutAsking,  // the same, and the caller will not ask again in this operation
  kAbort,                  // stop: the operation throws archive::EAbort
};

using FailedFileHandler =
    std::function<FailedFileDecision(const std::exception& error, const archive::FileEntry& file)>;

struct ArchiveEvents {
  std::function<void(int percent)> progress;
  // None: a failed file stops the operation.
  FailedFileHandler failed_file;
  // The archive starts one of its operations (an unpack or a pack runs
  // several); a "continue without asking" lasts until the next one.
  std::function<void()> operation_started;
};

// Unpacks db_file into folder. False, leaving no new file behind, when the
// file is missing, empty or not an archive; other failures throw.
bool UnpackDatabaseFile(const std::filesystem::path& db_file, const std::filesystem::path& folder,
                        const ArchiveEvents& events);

// Packs the files of folder into db_file, which must not exist (a file still
// there is left alone and reported). Throws the archive's error, or
// "Error al escribir <db_file>" when a file could not be added; an
// incomplete db_file is removed.
void PackDatabaseFolder(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                        const ArchiveEvents& events);

}  // namespace travesa::workspace
