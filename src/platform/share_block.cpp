#include "platform/share_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/cp1252.h"
#include "base/little_endian.h"

namespace travesa::platform {
namespace {

constexpr std::size_t kNameMax = 20;

std::string ObjectName(std::string_view name) {
  std::string object = "/";
  object.append(name.substr(0, kNameMax));
  object.append("-").append(std::to_string(getuid()));
  return object;
}

}  // namespace

ShareMapping::~ShareMapping() { Close(); }

ShareMapping::ShareMapping(ShareMapping&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      view_(std::exchange(other.view_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      size_or_error_(other.size_or_error_) {}

ShareMapping& ShareMapping::operator=(ShareMapping&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    view_ = std::exchange(other.view_, nullptr);
    size_ = std::exchange(other.size_, 0);
    size_or_error_ = other.size_or_error_;
  }
  return *this;
}

void ShareMapping::Close() {
  if (view_) munmap(view_, size_);
  if (handle_ >= 0) close(handle_);
  view_ = nullptr;
  handle_ = -1;
  size_ = 0;
}

ShareMapping OpenShareBlock(bool create, std::string_view name, std::size_t size) {
  ShareMapping mapping;
  const std::string object = ObjectName(name);
  const int fd = shm_open(object.c_str(), create ? O_RDWR | O_CREAT : O_RDWR, 0600);
  if (fd < 0) {
    mapping.size_or_error_ = static_cast<std::uint32_t>(errno);
    return mapping;
  }
  mapping.handle_ = fd;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != getuid()) {
    mapping.size_or_error_ = EACCES;
    mapping.Close();
    return mapping;
  }
  if (create && static_cast<std::size_t>(st.st_size) < size && ftruncate(fd, static_cast<off_t>(size)) == 0)
    st.st_size = static_cast<off_t>(size);
  // Mapping past the end of the object would fault on first touch.
  if (static_cast<std::size_t>(st.st_size) < size) {
    mapping.size_or_error_ = EINVAL;
    mapping.Close();
    return mapping;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) {
    mapping.size_or_error_ = static_cast<std::uint32_t>(errno);
    mapping.Close();
    return mapping;
  }
  mapping.view_ = static_cast<unsigned char*>(view);
  mapping.size_ = size;
  mapping.size_or_error_ = static_cast<std::uint32_t>(size);
  return mapping;
}

void RemoveShareBlock(std::string_view name) { shm_unlink(ObjectName(name).c_str()); }

void WriteShortString(std::span<unsigned char> block, std::size_t offset, std::string_view utf8) {
  std::string bytes = base::Utf8ToCp1252Lossy(utf8);
  if (bytes.size() > kShortStringMax) bytes.resize(kShortStringMax);
  block[offset] = static_cast<unsigned char>(bytes.size());
  std::memcpy(block.data() + offset + 1, bytes.data(), bytes.size());
}

std::string ReadShortString(std::span<const unsigned char> block, std::size_t offset) {
  const std::size_t length = std::min<std::size_t>(block[offset], kShortStringMax);
  return base::Cp1252ToUtf8(
      std::string_view(reinterpret_cast<const char*>(block.data() + offset + 1), length));
}

void WriteHostWnd(std::span<unsigned char> block, std::uint32_t host_wnd) {
  base::PutU32LE(block.data() + kHostWndOffset, host_wnd);
}

std::uint32_t ReadHostWnd(std::span<const unsigned char> block) {
  return base::GetU32LE(block.data() + kHostWndOffset);
}

}  // namespace travesa::platform
