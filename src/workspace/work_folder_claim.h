#pragma once
// Taking a working folder below "Plode" for one job, and clearing away those
// whose job is gone. A folder is made fresh and exclusively (two jobs never
// share one, and nothing planted at its name is ever used), closed to other
// users (0700), and owned through the operating system's lock on the lock
// file "<folder>.lck" beside it, which is taken before the folder is made and
// removed after it: a folder whose lock file is missing or free has no job.

#include <filesystem>
#include <memory>

#include "platform/file_lock.h"

namespace travesa::workspace {

struct ClaimedWorkFolder {
  std::filesystem::path folder;
  std::unique_ptr<platform::FileLock> lock;
};

// The first free numbered folder for db_file below `root` (Granja.qrw gives
// Granja.000, Granja.001, ...), made with its lock held; `root` is made when
// missing, closed to others. Throws Error when `root` is a link or no folder
// can be made.
ClaimedWorkFolder ClaimWorkFolder(const std::filesystem::path& root, const std::filesystem::path& db_file);

// Removes the folders below `root` that no live job owns, with their lock
// files; never enters or follows a link. Never throws.
void RemoveStaleWorkFolders(const std::filesystem::path& root);

// Removes `folder` and everything below it without following any link (a
// link is removed itself). False when something stayed.
bool RemoveWithoutFollowingLinks(const std::filesystem::path& folder);

}  // namespace travesa::workspace
