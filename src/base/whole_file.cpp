#include "base/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace travesa::base {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t max_bytes) {
  ReadFailure ignored;
  return ReadWholeFile(file, ignored, max_bytes);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, ReadFailure& failure,
                                         std::size_t max_bytes) {
  const auto failed = [&failure](ReadFailure::Step step, int error) {
    failure = ReadFailure{step, std::error_code(error, std::generic_category())};
    return std::nullopt;
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!handle) return failed(ReadFailure::Step::kOpen, errno);
  std::string bytes;
  char buffer[1 << 16];
  while (bytes.size() < max_bytes) {
    const std::size_t wanted = std::min(sizeof buffer, max_bytes - bytes.size());
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, wanted, handle.get());
    bytes.append(buffer, got);
    if (got < wanted) break;
  }
  if (std::ferror(handle.get())) return failed(ReadFailure::Step::kRead, errno != 0 ? errno : EIO);
  return bytes;
}

std::optional<WriteFailure> WriteFileDurably(const std::filesystem::path& path, const std::string& bytes) {
  const auto failure = [](WriteFailure::Step step, int error) {
    return WriteFailure{step, std::error_code(error, std::generic_category())};
  };
  // A link at the name would send the bytes to another file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return failure(WriteFailure::Step::kCreate, errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      return failure(WriteFailure::Step::kWrite, error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return failure(WriteFailure::Step::kWrite, error);
  }
  if (::close(fd) != 0) return failure(WriteFailure::Step::kWrite, errno);
  return std::nullopt;
}

std::error_code SyncToDisk(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::error_code(errno, std::generic_category());
  int result = 0;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  const int error = result == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

}  // namespace travesa::base
