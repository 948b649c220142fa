#include "workspace/pending_output.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "base/error_cause.h"
#include "base/file.h"
#include "base/interrupt_cleanup.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "workspace/errors.h"
#include "workspace/messages.h"
#include "workspace/packing.h"
#include "workspace/side_file_name.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

constexpr int kNameAttempts = 100;
// ".<8 hex digits>.tmp" after the cut name.
constexpr std::size_t kCounterDigits = 8;
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kSuffixBytes = 1 + kCounterDigits + sizeof kSuffix - 1;

[[noreturn]] void ThrowNotWritten(const char* text, const fs::path& db_file, const std::error_code& error) {
  throw DatabaseFileNotWritten(base::WithCause(base::WithName(text, base::PathUtf8(db_file)), error));
}

// The old backup still stands where the file it replaces was to go: say
// which file is in the way, and whether another program holds it.
[[noreturn]] void ThrowBackupInTheWay(const fs::path& backup) {
  std::error_code error;
  base::File::Open(backup, base::File::Mode::kRead, error);
  throw DatabaseFileNotWritten(base::WithName(
      error == std::errc::device_or_resource_busy ? messages::kBackupInUse : messages::kBackupNotReplaced,
      base::PathUtf8(backup)));
}

// Whether `name` is a pending file of the database file whose side files
// begin with `prefix`: the prefix, a dot, the counter and ".tmp".
bool IsPendingName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kSuffixBytes || !name.starts_with(prefix) || !name.ends_with(kSuffix))
    return false;
  const std::string counter = name.substr(prefix.size(), 1 + kCounterDigits);
  return counter[0] == '.' && counter.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

// A job killed before its file was in place left it; its lock went with
// the job. Taking the lock of a free one removes it as the lock goes.
void RemoveLeftPendingFiles(const fs::path& db_file) {
  const std::string prefix = SideFilePrefix(db_file, kSuffixBytes);
  for (const base::FolderEntry& entry : base::FolderEntries(db_file.parent_path())) {
    if (!IsPendingName(base::PathUtf8(entry.path.filename()), prefix)) continue;
    if (entry.type != fs::file_type::regular) continue;
    platform::FileLock::TryTake(entry.path, platform::FileLock::Creation::kExisting);
  }
}

}  // namespace

PendingOutput::PendingOutput(const fs::path& db_file) : db_file_(db_file) {
  std::error_code error = base::MakeFolders(db_file.parent_path());
  if (error) ThrowNotWritten(archive::messages::kCannotCreateFile, db_file, error);
  RemoveLeftPendingFiles(db_file);
  std::random_device random;
  for (int i = 0; i < kNameAttempts; ++i) {
    char counter[16];
    std::snprintf(counter, sizeof counter, ".%08x%s", static_cast<unsigned>(random()), kSuffix);
    const fs::path candidate = SideFile(db_file, counter);
    // A signal between making the file and locking it would leave it behind.
    const base::InterruptsHeld held;
    // Made exclusively (nothing planted at the name is taken), with the
    // permissions of the user's files, since it becomes one.
    if (base::File::Open(candidate, base::File::Mode::kCreateNewDocument, error) == nullptr) {
      // Only a name already taken is worth another try.
      if (error == std::errc::file_exists) continue;
      ThrowNotWritten(archive::messages::kCannotCreateFile, db_file, error);
    }
    platform::LockAttempt attempt =
        platform::FileLock::TryTake(candidate, platform::FileLock::Creation::kExisting);
    // Another job's sweep took it first, and removed it.
    if (!attempt.lock) continue;
    path_ = candidate;
    lock_ = std::move(attempt.lock);
    return;
  }
  ThrowNotWritten(archive::messages::kCannotCreateFile, db_file,
                  std::make_error_code(std::errc::file_exists));
}

// The lock's going removes the file.
PendingOutput::~PendingOutput() {
  if (in_place_ || lock_) return;
  std::error_code ignored;
  fs::remove(base::SystemName(path_), ignored);
}

void PendingOutput::Pack(const fs::path& folder, const archive::RunCallbacks& callbacks) {
  try {
    PackDatabaseFolder(folder, path_, callbacks);
  } catch (const archive::FileRefused& refused) {
    // The user knows the file by its own name, not the pending one.
    if (base::Utf8Path(refused.File()) != path_) throw;
    ThrowNotWritten(archive::messages::kFileWriteError, db_file_, refused.Cause());
  }
}

void PendingOutput::Verify(const fs::path& folder, unsigned threads) const {
  try {
    archive::RunCallbacks quiet;
    quiet.threads = threads;
    archive::DatabaseFile written(path_, quiet);
    if (written.Verify().size() != PackableFileCount(folder))
      throw archive::Damaged(base::WithName(archive::messages::kFileWriteError, base::PathUtf8(db_file_)));
  } catch (const archive::Error& error) {
    throw DatabaseFileNotWritten(error.what());
  }
}

bool PendingOutput::PutInPlace(const fs::path& backup, const std::function<void()>& clear_backup) {
  base::InterruptsHeld held;
  std::error_code error;
  // Nothing to back up: an older backup stays where it is.
  const bool replacing = fs::exists(fs::symlink_status(base::SystemName(db_file_), error));
  if (replacing) {
    clear_backup();
    // An older backup that could not be moved away is not replaced.
    if (fs::exists(fs::symlink_status(base::SystemName(backup), error))) ThrowBackupInTheWay(backup);
  }
  // The lock goes first, so that no handle of this job is open on the file
  // as it moves. A job killed from here on leaves a pending file whose lock
  // is free, or the new file in place.
  platform::FileLock::ReleaseKeepingFile(std::move(lock_));
  // Moved durably: the name is on the disk, with the backup's, before the job says it is done.
  error =
      replacing ? base::ReplaceKeepingBackup(path_, db_file_, backup) : base::MoveFileOver(path_, db_file_);
  if (error) ThrowNotWritten(archive::messages::kFileWriteError, db_file_, error);
  in_place_ = true;
  held.KeepSignalsThatCame();
  return replacing;
}

}  // namespace travesa::workspace
