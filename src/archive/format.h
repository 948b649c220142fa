#pragma once
// The byte layout of an archive: header, file entry and block header records
// with their encode/decode pairs. All values are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace travesa::archive {

// First four bytes of every archive (38 12 00 00).
inline constexpr std::int32_t kSignature = 4664;
// Version written by this system; readers accept any value up to it.
inline constexpr std::int32_t kFormatVersion = 1;
// Header bytes before the comment text, the comment's length field included.
inline constexpr std::size_t kHeaderFixedSize = 273;
// Entry bytes besides the name text, the name's length field included.
inline constexpr std::size_t kEntryFixedSize = 45;
// Entry bytes after the name text.
inline constexpr std::size_t kEntryTailSize = kEntryFixedSize - 4;
// Length and checksum in front of every block payload.
inline constexpr std::size_t kBlockHeaderSize = 8;
// An 80-bit extended-precision value.
inline constexpr std::size_t kExtendedSize = 10;
inline constexpr std::size_t kUserDataSize = 132;
inline constexpr std::size_t kReservedSize = 64;

// Bits of ArchiveHeader::ArchiveFlags.
struct ArchiveFlag {
  static constexpr std::uint8_t kCrypted = 1;        // created with encryption (never here)
  static constexpr std::uint8_t kCompressed = 2;     // blocks may be stored compressed
  static constexpr std::uint8_t kSolid = 4;          // the single entry is an inner archive
  static constexpr std::uint8_t kReadOnly = 8;       // other writers refuse to add to it
  static constexpr std::uint8_t kFinalSegment = 16;  // last segment; always set in a single-file archive
};

// Bits of FileEntry::Flags.
struct EntryFlag {
  static constexpr std::uint8_t kFile = 1;      // holds a file's data
  static constexpr std::uint8_t kFolder = 2;    // stands for an empty folder; no blocks
  static constexpr std::uint8_t kComplete = 4;  // last part of the file
  static constexpr std::uint8_t kCrypted = 8;   // blocks are encrypted (never here)
};

// File count and byte totals; sizes are held as floating-point values.
struct ArchiveInfo {
  std::int32_t FileCount = 0;
  double Size = 0.0;
  double CompressedSize = 0.0;

  // A total that is not a number equals nothing, itself included.
  bool operator==(const ArchiveInfo&) const = default;
};

using UserData = std::array<std::uint8_t, kUserDataSize>;

struct ArchiveHeader {
  std::int32_t Signature = 0;
  std::int32_t Version = 0;
  std::int32_t ArchiveID = 0;  // tick count when the file was created
  std::int32_t BlockSize = 0;  // uncompressed bytes per block
  std::int32_t EndOffset = 0;  // end of the last complete entry
  std::uint16_t Segment = 0;   // stored as int32 with the high half 0
  std::uint8_t ArchiveFlags = 0;
  archive::ArchiveInfo ArchiveInfo;
  archive::ArchiveInfo SegmentInfo;
  archive::UserData UserData{};
  std::array<std::uint8_t, kReservedSize> Reserved{};
  std::string Comment;  // Windows-1252 bytes

  std::size_t EncodedSize() const { return kHeaderFixedSize + Comment.size(); }
  std::string Encode() const;
  // Decodes the fixed part; Comment is left empty and its stored length,
  // which may be negative in a damaged file, is returned in comment_length.
  static ArchiveHeader DecodeFixed(std::span<const std::uint8_t, kHeaderFixedSize> bytes,
                                   std::int32_t& comment_length);
};

struct FileEntry {
  std::string Name;       // Windows-1252 bytes, backslash-separated
  double Date = 0.0;      // days since 30 December 1899, local time
  std::int32_t Attr = 0;  // Windows attribute word
  std::uint16_t Segment = 0;
  std::int32_t Offset = 0;  // position of the entry from the archive start
  std::int32_t StartOffset = 0;
  std::uint8_t Flags = 0;
  std::int32_t Size = 0;
  std::int32_t CompressedSize = 0;  // block bytes, block headers included
  std::int32_t PartSize = 0;
  std::int32_t PartCompressedSize = 0;

  std::size_t EncodedSize() const { return kEntryFixedSize + Name.size(); }
  std::string Encode() const;
  // Decodes the fields after the name into this entry.
  void DecodeTail(std::span<const std::uint8_t, kEntryTailSize> bytes);
};

// Length and checksum in front of a block payload. Length > 0: compressed
// payload of Length bytes; Length < 0: -Length bytes stored unchanged.
struct BlockHeader {
  std::int32_t Length = 0;
  std::uint32_t Checksum = 0;

  std::array<std::uint8_t, kBlockHeaderSize> Encode() const;
  static BlockHeader Decode(std::span<const std::uint8_t, kBlockHeaderSize> bytes);
};

// Bits of FileEntry::Attr (the Windows attribute word) this system reads or sets.
inline constexpr std::int32_t kAttrReadOnly = 0x01;
inline constexpr std::int32_t kAttrHidden = 0x02;
inline constexpr std::int32_t kAttrSystem = 0x04;
inline constexpr std::int32_t kAttrArchive = 0x20;

// 80-bit extended precision, converted exactly by bit manipulation; a value
// that double cannot hold is rounded to nearest, ties to even.
std::array<std::uint8_t, kExtendedSize> EncodeExtended(double value);
double DecodeExtended(std::span<const std::uint8_t, kExtendedSize> bytes);

}  // namespace travesa::archive
