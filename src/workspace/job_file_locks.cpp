#include "workspace/job_file_locks.h"

#include <system_error>

#include "workspace/errors.h"
#include "workspace/messages.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// A holder removes its lock file as it lets go, so a lock taken on the
// removed file is tried again on the new one; only a holder still there
// makes every try fail.
constexpr int kAttempts = 3;

// A folder that takes no file takes no output either; a missing one shows
// as the job's own failure to read or write there.
bool NothingToLock(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
         error == std::errc::operation_not_permitted || error == std::errc::no_such_file_or_directory;
}

}  // namespace

JobFileLocks::~JobFileLocks() = default;

fs::path JobFileLocks::LockFileOf(const fs::path& db_file) {
  fs::path name = "~";
  name += db_file.filename();
  name += ".lck";
  return db_file.parent_path() / name;
}

void JobFileLocks::Take(const fs::path& db_file) {
  const fs::path key = fs::absolute(db_file).lexically_normal();
  if (held_.contains(key)) return;
  for (int i = 0; i < kAttempts; ++i) {
    platform::LockAttempt attempt =
        platform::FileLock::TryTake(LockFileOf(key), platform::FileLock::Creation::kAnyFile);
    if (attempt.lock) {
      held_[key] = std::move(attempt.lock);
      return;
    }
    if (NothingToLock(attempt.error)) return;
    // Anything else at the lock file's name (a link, a folder) is no lock of ours.
    if (attempt.error) break;
  }
  throw Error(messages::kFileInUse);
}

}  // namespace travesa::workspace
