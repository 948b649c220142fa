#include "archive/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "archive/errors.h"
#include "archive/messages.h"

namespace travesa::archive {

std::unique_ptr<FileStream> FileStream::Open(const std::string& path, Mode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Create:
      // A link at the name would send the bytes to another file.
      flags |= O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
      break;
    case Mode::Read:
      flags |= O_RDONLY;
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // a folder or device is no archive
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return std::unique_ptr<FileStream>(new FileStream(fd));
}

FileStream::~FileStream() { ::close(fd_); }

bool FileStream::ReadExact(void* data, std::size_t size) {
  auto* out = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd_, out, size, position_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    size -= static_cast<std::size_t>(n);
    position_ += n;
  }
  return true;
}

bool FileStream::Write(const void* data, std::size_t size) {
  const auto* in = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, in, size, position_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    in += n;
    size -= static_cast<std::size_t>(n);
    position_ += n;
  }
  return true;
}

std::int64_t FileStream::Size() const {
  struct stat info {};
  return ::fstat(fd_, &info) == 0 ? info.st_size : 0;
}

void CreateParentFolders(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) throw Error(messages::kCannotCreateDir);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

std::unique_ptr<FileStream> CreateFile(const std::string& path) {
  auto stream = FileStream::Open(path, FileStream::Mode::Create);
  if (!stream) throw Error(messages::WithName(messages::kCannotCreateFile, path));
  return stream;
}

}  // namespace travesa::archive
