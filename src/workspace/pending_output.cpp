#include "workspace/pending_output.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "base/file.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "workspace/errors.h"
#include "workspace/packing.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

constexpr int kNameAttempts = 100;

// Creates `path` empty, failing when anything (a file, a link) has the name;
// it becomes the user's database file, so it gets the usual permissions.
bool CreateExclusively(const fs::path& path) {
  std::error_code error;
  return base::File::Open(path, base::File::Mode::kCreateNewDocument, error) != nullptr;
}

}  // namespace

PendingOutput::PendingOutput(const fs::path& db_file) : db_file_(db_file) {
  std::random_device random;
  for (int i = 0; i < kNameAttempts; ++i) {
    char counter[16];
    std::snprintf(counter, sizeof counter, ".%08x.tmp", static_cast<unsigned>(random()));
    const fs::path candidate =
        db_file.parent_path() / base::Utf8Path("~" + base::PathUtf8(db_file.filename()) + counter);
    // A signal between making the file and registering it would leave it behind.
    const base::InterruptsHeld held;
    if (!CreateExclusively(candidate)) {
      std::error_code error;
      // Only a name already taken is worth another try.
      if (!fs::exists(fs::symlink_status(candidate, error))) break;
      continue;
    }
    path_ = candidate;
    cleanup_ = std::make_unique<base::CleanedOnInterrupt>(path_, base::CleanedOnInterrupt::Kind::kFile);
    return;
  }
  throw DatabaseFileNotWritten(base::WithName(archive::messages::kCannotCreateFile, base::PathUtf8(db_file)));
}

PendingOutput::~PendingOutput() {
  if (in_place_) return;
  std::error_code ignored;
  fs::remove(path_, ignored);
}

void PendingOutput::Pack(const fs::path& folder, const archive::RunCallbacks& callbacks) {
  PackDatabaseFolder(folder, path_, callbacks);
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

void PendingOutput::PutInPlace(const std::function<void()>& make_backup) {
  const base::InterruptsHeld held;
  make_backup();
  std::error_code error;
  // A file the backup could not move away is not replaced without its backup.
  if (fs::exists(fs::symlink_status(db_file_, error)))
    throw DatabaseFileNotWritten(
        base::WithName(archive::messages::kFileWriteError, base::PathUtf8(db_file_)));
  // Moved durably: the name is on the disk, with the backup's, before the job says it is done.
  error = base::MoveFileOver(path_, db_file_);
  if (error)
    throw DatabaseFileNotWritten(
        base::WithName(archive::messages::kFileWriteError, base::PathUtf8(db_file_)));
  in_place_ = true;
}

}  // namespace travesa::workspace
