#pragma once
// A database file on its way: packed under a pending name beside its final
// name (same folder, so putting it in place is a rename), read back whole,
// and only then put in place, the file it replaces becoming the backup.
// Until then the file of the final name, its backup and the trash stay as
// they were. The pending file is held through the operating system's lock
// on it: one that never gets in place is removed, by the object on the
// normal road and by the interrupt handler when a signal ends the job, and
// one a killed job left (its lock free) by the next job on the same name.

#include <filesystem>
#include <functional>
#include <memory>

#include "archive/archive.h"
#include "platform/file_lock.h"

namespace travesa::workspace {

class PendingOutput {
 public:
  // Reserves "~<name>.<8 hex digits>.tmp" beside db_file (the name cut so
  // that the whole fits in a file name), created empty and exclusively,
  // after removing the pending files of that name no job holds. Makes
  // db_file's folder when it is missing. Throws DatabaseFileNotWritten
  // ("Can not create <db_file>: <cause>") when the folder takes no file.
  explicit PendingOutput(const std::filesystem::path& db_file);
  // Removes the pending file unless it was put in place.
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Packs folder into the pending file. Throws the archive's error (Aborted
  // when the failed-file handler stopped it); a file the system would not
  // write is said of db_file, with the system's cause.
  void Pack(const std::filesystem::path& folder, const archive::RunCallbacks& callbacks);
  // Reads every block back, on `threads` (RunCallbacks::threads), and
  // checks that it holds as many files as `folder`. Throws
  // DatabaseFileNotWritten naming the fault.
  void Verify(const std::filesystem::path& folder, unsigned threads) const;
  // With the interrupting signals held, when a file has the final name:
  // runs clear_backup (which moves an older file at `backup` away), then
  // puts the pending file in its place in one step, the file it replaces
  // staying as `backup`; without one, the pending file just moves there and
  // an older backup stays. True when a file was replaced. Throws
  // DatabaseFileNotWritten, replacing nothing, when that fails. A signal
  // that came meanwhile no longer ends the job once the file is in place
  // (base::InterruptKept).
  bool PutInPlace(const std::filesystem::path& backup, const std::function<void()>& clear_backup);

 private:
  std::filesystem::path db_file_;
  std::filesystem::path path_;
  std::unique_ptr<platform::FileLock> lock_;
  bool in_place_ = false;
};

}  // namespace travesa::workspace
