#pragma once
// The block "ShareImport" that a host creates before it starts Travesa, and
// that Travesa fills with the names of the files involved when its window
// closes. Byte for byte the layout the host expects:
//
//   offset   0, 101 bytes  LegacyFile      length byte (0..100) + characters
//   offset 101, 101 bytes  DbFile          the same form
//   offset 202,   2 bytes  reserved
//   offset 204,   4 bytes  HostWnd         the host's window number (little-endian)
//   offset 208,   1 byte   WorkFolderLeft  0 or 1
//   offset 209,   3 bytes  reserved
//
// Strings are Windows-1252. On Windows the block is the named file mapping
// "ShareImport" of the session (OpenFileMappingA, MapViewOfFile); elsewhere
// POSIX shared memory "/<name>-<uid>", so that each user has a block of
// their own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace travesa::platform {

inline constexpr char kShareBlockName[] = "ShareImport";
inline constexpr std::size_t kShareBlockSize = 212;
inline constexpr std::size_t kLegacyFileOffset = 0;
inline constexpr std::size_t kDbFileOffset = 101;
inline constexpr std::size_t kHostWndOffset = 204;
inline constexpr std::size_t kWorkFolderLeftOffset = 208;
inline constexpr std::size_t kShortStringMax = 100;  // characters after the length byte

// A mapped view of a named block; unmapped and closed on destruction.
class ShareMapping {
 public:
  ShareMapping() = default;
  ~ShareMapping();
  ShareMapping(ShareMapping&& other) noexcept;
  ShareMapping& operator=(ShareMapping&& other) noexcept;
  ShareMapping(const ShareMapping&) = delete;
  ShareMapping& operator=(const ShareMapping&) = delete;

  bool IsOpen() const { return view_ != nullptr; }
  std::span<unsigned char> View() const { return {view_, size_}; }
  // The mapped size on success, otherwise the system's error number.
  std::uint32_t SizeOrError() const { return size_or_error_; }
  void Close();

 private:
  friend ShareMapping OpenShareBlock(bool create, std::string_view name, std::size_t size);
  // A descriptor, or the mapping's Windows HANDLE.
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;
  unsigned char* view_ = nullptr;
  std::size_t size_ = 0;
  std::uint32_t size_or_error_ = 0;
};

// Opens the block `name` (cut to 20 characters); with `create` a missing
// block is made (on Windows backed by the paging file). Without it a block
// is only opened, never made. A block that another user owns, or smaller
// than `size`, is not opened.
ShareMapping OpenShareBlock(bool create, std::string_view name, std::size_t size);
// Removes the name, for the host that created the block. On Windows the
// block goes with the last handle to it, and this does nothing.
void RemoveShareBlock(std::string_view name);

// A length-prefixed string field: UTF-8 text stored as Windows-1252 (a
// character it cannot hold becomes '?'), cut to 100 characters. Only the
// length byte and the characters are written.
void WriteShortString(std::span<unsigned char> block, std::size_t offset, std::string_view utf8);
std::string ReadShortString(std::span<const unsigned char> block, std::size_t offset);  // UTF-8

void WriteHostWnd(std::span<unsigned char> block, std::uint32_t host_wnd);
std::uint32_t ReadHostWnd(std::span<const unsigned char> block);

}  // namespace travesa::platform
