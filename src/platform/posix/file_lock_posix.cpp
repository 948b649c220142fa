#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_lock.h"

namespace travesa::platform {
namespace {

int OpenFlags(FileLock::Creation creation) {
  constexpr int kBase = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
  switch (creation) {
    case FileLock::Creation::kNewFile:
      return kBase | O_CREAT | O_EXCL;
    case FileLock::Creation::kExisting:
      return kBase;
    case FileLock::Creation::kAnyFile:
      break;
  }
  return kBase | O_CREAT;
}

// Whether `path` still names the file open as `fd`: a holder removes its
// lock file before letting go, so a lock taken after that is on a file no
// one else will look at.
bool StillNamed(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace

LockAttempt FileLock::TryTake(const std::filesystem::path& path, Creation creation) {
  // A signal between making the file and registering it would leave it behind.
  const base::InterruptsHeld held;
  LockAttempt attempt;
  const int fd = ::open(path.c_str(), OpenFlags(creation), 0600);
  if (fd < 0) {
    attempt.error = std::error_code(errno, std::generic_category());
    return attempt;
  }
  int locked = -1;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int reason = errno;
    ::close(fd);
    if (reason != EWOULDBLOCK) attempt.error = std::error_code(reason, std::generic_category());
    return attempt;
  }
  if (!StillNamed(fd, path)) {
    ::close(fd);
    return attempt;
  }
  attempt.lock.reset(new FileLock(path, fd));
  return attempt;
}

FileLock::~FileLock() {
  if (!keep_file_) ::unlink(path_.c_str());
  ::close(static_cast<int>(handle_));
}

}  // namespace travesa::platform
