#pragma once
// The byte layout of the Paradox files of a table family, as we write them.
//
// What we write, and why:
// - Table level 7 (file version 0x0C): the first level with every field type
//   our tables use (Autoincrement, Logical, Long integer, Timestamp) and with
//   descending secondary indexes; every engine that reads level 5 reads it.
// - 2048-byte blocks and a 0x800-byte header for every file of a family
//   (.DB, .PX, .Xnn/.Ynn, .XGn/.YGn): the sizes the engine itself picks for
//   tables of our record sizes. A header whose field descriptions do not fit
//   takes the next size the engine uses (0x1000, 0x1800, 0x2000, ...: a
//   multiple of 0x800), which holds the 255 fields a table may have.
// - Code page 1252 with the ANSIINTL sort order: text is stored as the
//   Windows-1252 bytes it is, and the sort order fits that code page.
// - Data blocks packed full and chained in order; a keyed table keeps its
//   records in primary-key order across blocks, as the engine's index
//   expects. The header's record, block and autoincrement counters are kept
//   true, and the change counters that link the files of a family agree.
// - Values big-endian with the sign bit flipped so that bytes sort like
//   values; an empty value is all zero bytes.
// - Header byte 0x12 numbers the files of a family in the order they are
//   written: the .DB n, the .PX n + 1, then each .X/.Y pair n + 2/n + 3,
//   n + 4/n + 5, ...; a family we rewrite is numbered on from the .DB read.
//   The engine's files are never 0 there, and neither are ours.
// - Header bytes 0x16-0x19, a run-time pointer the engine leaves behind,
//   are non-zero in a keyed .DB and in every .Xnn/.XGn, zero in an unkeyed
//   .DB, a .PX and a .Y, as in the engine's files.
// - Index trees: each upper entry counts the records below it in a signed
//   16-bit field, so an upper block is closed early rather than let a count
//   pass 32,767.
// Our reader accepts every table level from 3 and block sizes 1 to 32 KB, so
// that tables written by the engine itself can be read too. A table the
// engine made keeps, when we rewrite it, its level (from 4; older levels
// are read only), block sizes, code page and sort order (FileLayout in
// paradox_file.h).

#include <cstddef>
#include <cstdint>
#include <string>

namespace travesa::paradox::format {

// Sizes of what we write.
inline constexpr std::size_t kBlockSize = 2048;
inline constexpr std::size_t kHeaderSize = 0x800;      // and the step from one header size to the next
inline constexpr std::size_t kMaxHeaderSize = 0xF800;  // the largest multiple of the step in 16 bits
inline constexpr std::size_t kMaxFields = 255;
inline constexpr std::uint8_t kBlockSizeCode = 2;      // header byte 0x05: block size in KB
inline constexpr std::uint8_t kFileVersion = 0x0C;     // table level 7
inline constexpr std::uint16_t kDataVersion = 0x010C;  // data header 0x58 and 0x5A at level 7
inline constexpr std::uint16_t kCodePage = 1252;
inline constexpr std::uint8_t kSortOrderAnsiIntl = 0x62;
inline constexpr const char* kSortOrderName = "ANSIINTL";
inline constexpr std::size_t kTableNameLength = 261;       // level 7
inline constexpr std::size_t kBlockHeaderSize = 6;         // next, previous, addDataSize
inline constexpr std::size_t kIndexTrailerSize = 6;        // child block, count, reserved
inline constexpr std::size_t kMaxBlocks = 0xFFFF;          // block numbers are 16-bit
inline constexpr std::size_t kLargestHeaderRead = 0xFFFF;  // what a 16-bit header size can say

// Header byte 0x04.
enum class FileType : std::uint8_t {
  kKeyedTable = 0,         // .DB with a primary key
  kPrimaryIndex = 1,       // .PX
  kUnkeyedTable = 2,       // .DB without a key
  kUnkeyedSecondary = 3,   // .Xnn of an unkeyed table
  kSecondaryTree = 4,      // .Ynn
  kSecondary = 5,          // .Xnn of a keyed table
  kUnkeyedSecondaryG = 6,  // .XGn of an unkeyed table
  kSecondaryTreeG = 7,     // .YGn
  kSecondaryG = 8,         // .XGn of a keyed table
};

// Set on a field number of a descending index field (an .X file's list of
// field numbers).
inline constexpr std::uint16_t kDescendingField = 0x8000;

// True for the files with the .DB layout (data header, field names); false
// for the index trees (.PX, .Y).
bool HasDataLayout(FileType type);

// True for a .DB, keyed or not.
bool IsTableFile(FileType type);

// Field type codes as stored in the (type, size) pairs of a header.
enum class StoredType : std::uint8_t {
  kAlpha = 0x01,
  kDate = 0x02,
  kShort = 0x03,
  kLong = 0x04,
  kMoney = 0x05,
  kNumber = 0x06,
  kLogical = 0x09,
  kMemo = 0x0C,
  kBlob = 0x0D,
  kFormattedMemo = 0x0E,
  kOle = 0x0F,
  kGraphic = 0x10,
  kTime = 0x14,
  kTimestamp = 0x15,
  kAutoInc = 0x16,
  kBcd = 0x17,
  kBytes = 0x18,
};

// One field as a header stores it.
struct StoredField {
  std::string name;
  StoredType type = StoredType::kLong;
  std::uint8_t size = 0;  // bytes in a record (BCD: digits after the point)
  friend bool operator==(const StoredField&, const StoredField&) = default;
};

// Bytes the field takes in a record (a BCD field always takes 17).
inline std::size_t StoredWidth(const StoredField& field) {
  return field.type == StoredType::kBcd ? 17 : field.size;
}

// The space a header (and a .VAL footer) gives the table name: 261 bytes
// from table level 7 (file version 0x0C), 79 below it.
constexpr std::size_t TableNameLength(std::uint8_t file_version) {
  return file_version >= kFileVersion ? kTableNameLength : 79;
}

// Records that fit one block after its six-byte block header.
inline std::size_t RecordsPerBlock(std::size_t record_size, std::size_t block_size = kBlockSize) {
  return (block_size - kBlockHeaderSize) / record_size;
}

}  // namespace travesa::paradox::format
