#pragma once
// A database file on its way: packed under a temporary name beside its
// final name (same folder, so putting it in place is a rename), read back
// whole, and only then put in place by the backup rule. Until then the file
// of the final name, its ".bkp" and the trash stay as they were; a pending
// file that never gets in place is removed, by the object on the normal
// road and by the interrupt handler when a signal ends the job.

#include <filesystem>
#include <functional>
#include <memory>

#include "archive/archive.h"
#include "base/interrupt_cleanup.h"

namespace travesa::workspace {

class PendingOutput {
 public:
  // Reserves "~<name>.<counter>.tmp" beside db_file, created empty and
  // exclusively. Throws DatabaseFileNotWritten when the folder takes no file.
  explicit PendingOutput(const std::filesystem::path& db_file);
  // Removes the pending file unless it was put in place.
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Packs folder into the pending file. Throws the archive's error (Aborted
  // when the failed-file handler stopped it).
  void Pack(const std::filesystem::path& folder, const archive::RunCallbacks& callbacks);
  // Reads every block back, on `threads` (RunCallbacks::threads), and
  // checks that it holds as many files as `folder`. Throws
  // DatabaseFileNotWritten naming the fault.
  void Verify(const std::filesystem::path& folder, unsigned threads) const;
  // With the interrupting signals held: runs make_backup (which moves the
  // file of the final name away), then renames the pending file to it.
  // Throws DatabaseFileNotWritten, replacing nothing, when a file still has
  // the final name.
  void PutInPlace(const std::function<void()>& make_backup);

 private:
  std::filesystem::path db_file_;
  std::filesystem::path path_;
  std::unique_ptr<base::CleanedOnInterrupt> cleanup_;
  bool in_place_ = false;
};

}  // namespace travesa::workspace
