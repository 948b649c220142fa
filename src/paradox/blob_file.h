#pragma once
// The blob file (.MB) beside a table with memo, binary, graphic or OLE
// columns. Such a column's record bytes are a leader (the first bytes of
// the value) followed by a ten-byte pointer:
//   +0  u32  offset of the value's block in the .MB, its low byte the slot
//            in a block of small values (0xFF: a block of its own)
//   +4  u32  the value's length (a graphic: 8 more, a header it carries)
//   +8  u16  modification number
// A value no longer than the leader lives in the record alone. In the .MB,
// 4096-byte blocks start with a type byte: 2 = one value (a 9-byte header:
// type, u16 blocks, u32 length, u16 modification; a graphic has 8 bytes
// more), 3 = up to 64 small values (a 12-byte header, then 5-byte slots:
// offset / 16, length / 16 rounded up, u16 modification, length % 16 or
// 16). We read blob files and keep them as they are; we never write one.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "paradox/file_format.h"

namespace travesa::paradox::format {

// Whether the value of a blob field whose record bytes are `field` lives in
// the .MB rather than in the record alone.
bool StoredInBlobFile(const StoredField& stored, const std::uint8_t* field);

// The bytes of a .MB by position: the whole file in memory, or read from
// disk as values are asked for, so that a big table's blobs need not be
// held to show its rows.
class BlobSource {
 public:
  virtual ~BlobSource() = default;
  // `n` bytes from `at`, valid until the next call; nullopt when the file
  // ends before.
  virtual std::optional<std::string_view> Bytes(std::uint64_t at, std::size_t n) const = 0;
};

class BlobBytes : public BlobSource {
 public:
  explicit BlobBytes(std::string_view file) : file_(file) {}
  std::optional<std::string_view> Bytes(std::uint64_t at, std::size_t n) const override;

 private:
  std::string_view file_;
};

class BlobFileOnDisk : public BlobSource {
 public:
  // Throws Error naming the file and `table` when it cannot be opened.
  BlobFileOnDisk(const std::filesystem::path& path, const std::string& table);
  std::optional<std::string_view> Bytes(std::uint64_t at, std::size_t n) const override;

 private:
  mutable std::ifstream file_;
  std::uint64_t size_ = 0;
  mutable std::string buffer_;
};

// The value of a blob field whose record bytes are `field` (StoredWidth
// bytes), from `blob_file` (empty when there is no .MB). Throws DamagedFile
// naming `table` for a pointer the file cannot satisfy.
std::string ReadBlob(const BlobSource& blob_file, const StoredField& stored, const std::uint8_t* field,
                     const std::string& table);
std::string ReadBlob(std::string_view blob_file, const StoredField& stored, const std::uint8_t* field,
                     const std::string& table);

}  // namespace travesa::paradox::format
