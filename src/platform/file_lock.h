#pragma once
// Exclusive locks that the operating system holds for this process on a
// lock file (flock on POSIX, LockFileEx on Windows): a lock goes with its
// object, or with the process however it ends, so it never outlives its
// holder and a later process can tell a live holder from a dead one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/interrupt_cleanup.h"

namespace travesa::platform {

class FileLock;

// What TryTake came back with: the lock, or why not. Neither set means that
// another holder has it (or removed the file while it was being taken).
struct LockAttempt {
  std::unique_ptr<FileLock> lock;
  std::error_code error;  // the lock file could not be opened or made
};

class FileLock {
 public:
  enum class Creation {
    kAnyFile,  // an existing lock file, or a new one
    kNewFile,  // only a file this call makes: an existing one is an error (file_exists)
    kExisting  // only an existing file: a missing one is an error (no_such_file_or_directory)
  };

  // Opens the lock file at `path` (never through a link) and takes its lock
  // without waiting, with the interrupting signals held until it is
  // registered for removal on one. A lock taken on a file that another holder removed or
  // replaced meanwhile is let go again, as held elsewhere.
  static LockAttempt TryTake(const std::filesystem::path& path, Creation creation);

  // Removes the lock file while the lock is still held, then lets go. An
  // interrupting signal removes it too (base::CleanedOnInterrupt).
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Lets go of the lock and leaves the file where it is: a file that is to
  // stay, under its name or another it is renamed to.
  static void ReleaseKeepingFile(std::unique_ptr<FileLock> lock) {
    lock->cleanup_.reset();
    lock->keep_file_ = true;
  }

 private:
  FileLock(std::filesystem::path path, std::intptr_t handle)
      : path_(std::move(path)),
        handle_(handle),
        cleanup_(std::make_unique<base::CleanedOnInterrupt>(path_, base::CleanedOnInterrupt::Kind::kFile)) {}

  std::filesystem::path path_;
  std::intptr_t handle_;
  std::unique_ptr<base::CleanedOnInterrupt> cleanup_;
  bool keep_file_ = false;
};

}  // namespace travesa::platform
