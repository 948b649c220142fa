#include "workspace/job_file_locks.h"

#include <system_error>

#include "archive/archive.h"
#include "base/error_cause.h"
#include "base/file.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "workspace/errors.h"
#include "workspace/messages.h"
#include "workspace/side_file_name.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// A holder removes its lock file as it lets go, so a lock taken on the
// removed file is tried again on the new one; only a holder still there
// makes every try fail.
constexpr int kAttempts = 3;

// A link or a folder at the lock file's name: no lock of ours, and no
// place for one.
bool SomethingElseAtTheName(const std::error_code& error) {
  return error == std::errc::too_many_symbolic_link_levels || error == std::errc::is_a_directory;
}

}  // namespace

JobFileLocks::~JobFileLocks() = default;

fs::path JobFileLocks::LockFileOf(const fs::path& db_file) { return SideFile(db_file, ".lck"); }

void JobFileLocks::Take(const fs::path& db_file) {
  // Two long names cut to one lock file are one lock, held once.
  const fs::path lock_file = LockFileOf(fs::absolute(db_file).lexically_normal());
  if (held_.contains(lock_file)) return;
  for (int i = 0; i < kAttempts; ++i) {
    platform::LockAttempt attempt =
        platform::FileLock::TryTake(lock_file, platform::FileLock::Creation::kAnyFile);
    if (attempt.lock) {
      held_[lock_file] = std::move(attempt.lock);
      return;
    }
    if (SomethingElseAtTheName(attempt.error)) break;
    // A folder that takes no lock file (read-only, full, missing) takes no
    // output either: the job's own reading or writing there says why.
    if (attempt.error) return;
  }
  throw Error(messages::kFileInUse);
}

void JobFileLocks::TakeForWriting(const fs::path& db_file) {
  if (const std::error_code error = base::MakeFolders(db_file.parent_path()))
    throw DatabaseFileNotWritten(base::WithCause(
        base::WithName(archive::messages::kCannotCreateFile, base::PathUtf8(db_file)), error));
  Take(db_file);
}

}  // namespace travesa::workspace
