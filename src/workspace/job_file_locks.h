#pragma once
// The locks a job holds on the database files it reads and writes, for its
// whole length: a second job on one of them is refused at once instead of
// the two writing one file. A lock is the operating system's, on the lock
// file "~<name>.lck" beside the database file, made for the job and removed
// after it; a job that is killed loses its locks with its process.

#include <filesystem>
#include <map>
#include <memory>

#include "platform/file_lock.h"

namespace travesa::workspace {

class JobFileLocks {
 public:
  JobFileLocks() = default;
  ~JobFileLocks();
  JobFileLocks(const JobFileLocks&) = delete;
  JobFileLocks& operator=(const JobFileLocks&) = delete;

  // Locks db_file unless this object holds it already. Throws Error
  // (messages::kFileInUse) when another job holds it, or when a link or a
  // folder has its lock file's name. A folder that takes no lock file
  // (read-only, full, missing) takes no output either: its file is left
  // unlocked, and the job's own failure to write there says why.
  void Take(const std::filesystem::path& db_file);
  // The same for a file the job writes, whose folder is made first when it
  // is missing. Throws DatabaseFileNotWritten ("Can not create <db_file>:
  // <cause>") when it cannot be made.
  void TakeForWriting(const std::filesystem::path& db_file);

  // "~Granja.qrw.lck" beside "Granja.qrw" (a long name cut to leave room
  // for ".lck").
  static std::filesystem::path LockFileOf(const std::filesystem::path& db_file);

 private:
  std::map<std::filesystem::path, std::unique_ptr<platform::FileLock>> held_;
};

}  // namespace travesa::workspace
