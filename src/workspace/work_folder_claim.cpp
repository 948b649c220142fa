#include "workspace/work_folder_claim.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "base/error_cause.h"
#include "base/file.h"
#include "base/message_text.h"
#include "base/text_cut.h"
#include "base/utf8_path.h"
#include "platform/private_folder.h"
#include "workspace/errors.h"
#include "workspace/messages.h"
#include "workspace/side_file_name.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

constexpr char kLockSuffix[] = ".lck";
// More numbered folders than any run of jobs leaves: past this, something
// else fills the names.
constexpr unsigned kMaxNumber = 0x1000;

// The counter of the last numbered folder, ".fff".
constexpr std::size_t kCounterBytes = 4;

// "Granja.qrw" and n = 10 give "Granja.00a".
fs::path WorkFolderName(const fs::path& db_file, unsigned n) {
  char counter[16];
  std::snprintf(counter, sizeof counter, ".%03x", n);
  // A long name is cut so that the folder's lock file still fits in a name.
  const std::size_t room = kMaxNameBytes - kCounterBytes - (sizeof kLockSuffix - 1);
  return base::Utf8Path(base::CutUtf8ToLength(base::PathUtf8(db_file.stem()), room) + counter);
}

fs::path LockFileOf(const fs::path& folder) {
  fs::path lock_file = folder;
  return lock_file += kLockSuffix;
}

// A folder (or its lock file) that cannot be made; `db_file` names a name
// too long for them.
[[noreturn]] void CannotMake(const fs::path& db_file, const fs::path& folder, const std::error_code& error) {
  if (error == std::errc::filename_too_long ||
      base::PathUtf8(LockFileOf(folder).filename()).size() > kMaxNameBytes)
    throw Error(base::WithName(messages::kNameTooLong, base::PathUtf8(db_file)));
  throw Error(base::WithNames(messages::kNoWorkFolder, {base::PathUtf8(folder), base::ErrorCause(error)}));
}

bool IsRealFolder(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(base::SystemName(path), error).type() == fs::file_type::directory;
}

// Makes `root` closed to others when missing; one that is a link is refused.
void PrepareRoot(const fs::path& root) {
  base::MakeFolders(root.parent_path());
  const std::error_code error = platform::MakePrivateFolder(root);
  if (error && error != std::errc::file_exists) CannotMake(root, root, error);
  if (!IsRealFolder(root))
    CannotMake(root, root, std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

// Removes the folder of a lock file taken here, then (as the lock goes) the lock file.
void RemoveOwnerless(std::unique_ptr<platform::FileLock> lock, const fs::path& folder) {
  if (RemoveWithoutFollowingLinks(folder)) lock.reset();
  // A folder that stays keeps its lock file, free, for the next job to try.
}

}  // namespace

ClaimedWorkFolder ClaimWorkFolder(const fs::path& root, const fs::path& db_file) {
  PrepareRoot(root);
  for (unsigned n = 0; n < kMaxNumber; ++n) {
    const fs::path folder = root / WorkFolderName(db_file, n);
    // The lock comes first: a folder never exists without its owner's lock.
    platform::LockAttempt attempt =
        platform::FileLock::TryTake(LockFileOf(folder), platform::FileLock::Creation::kNewFile);
    if (!attempt.lock) {
      if (attempt.error && attempt.error != std::errc::file_exists)
        CannotMake(db_file, folder, attempt.error);
      continue;
    }
    const std::error_code error = platform::MakePrivateFolder(folder);
    if (!error) return {folder, std::move(attempt.lock)};
    // Something already at the name (a leftover, a link) is passed over.
    if (error != std::errc::file_exists) CannotMake(db_file, folder, error);
  }
  CannotMake(db_file, root / WorkFolderName(db_file, kMaxNumber),
             std::make_error_code(std::errc::file_exists));
}

void RemoveStaleWorkFolders(const fs::path& root) {
  std::error_code error;
  if (!IsRealFolder(root)) return;
  std::vector<fs::path> lock_files;
  std::vector<fs::path> folders;
  for (const base::FolderEntry& entry : base::FolderEntries(root)) {
    if (entry.type == fs::file_type::regular && entry.path.extension() == kLockSuffix)
      lock_files.push_back(entry.path);
    if (entry.type == fs::file_type::directory) folders.push_back(entry.path);
  }
  for (const fs::path& lock_file : lock_files) {
    platform::LockAttempt attempt =
        platform::FileLock::TryTake(lock_file, platform::FileLock::Creation::kExisting);
    if (attempt.lock) RemoveOwnerless(std::move(attempt.lock), lock_file.parent_path() / lock_file.stem());
  }
  // A folder whose lock file is gone was left by a job that could not remove it.
  for (const fs::path& folder : folders) {
    if (!fs::exists(fs::symlink_status(base::SystemName(LockFileOf(folder)), error)))
      RemoveWithoutFollowingLinks(folder);
  }
}

bool RemoveWithoutFollowingLinks(const fs::path& folder) { return base::RemoveAll(folder); }

}  // namespace travesa::workspace
