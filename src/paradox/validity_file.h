#pragma once
// The validity file (.VAL) of a table: the checks the engine applies when a
// row is posted. We enforce required-field checks; the other kinds
// (minimum, maximum, default, picture, lookup table) of an engine-made file
// are kept byte for byte on their fields when the table is rewritten, as is
// its referential-integrity part. A table without a required column or a
// kept check has no .VAL.
//
// Layout (little-endian):
//   0x00 u8   the table's change counter (.DB 0x2E)
//   0x01 u8   file version (.DB 0x39)
//   0x02 u8   number of check entries
//   0x03 u32  the table's update time (.DB 0x60)
//   0x07 u8   number of fields + 1
//   0x09 u32  offset of the footer
//   0x0D u32  offset of the referential-integrity part (0: none)
//   0x35      check entries: u8 field index from 0, u8 0, u8 required,
//             u8 0, six u32 slots (lookup, internal, minimum, maximum,
//             default, picture; non-zero when the check has one, its data
//             then follows the entry: a field value for minimum, maximum
//             and default, a NUL-terminated text for a picture, the
//             lookup table's name NUL-padded to the table-name length + 1)
//   0x35 + checks   the referential-integrity part, up to the footer
//   footer    u16 fields, u16 key fields, u16 261 + length of the names,
//             u16 field numbers, (type, size) per field, the table name
//             NUL-padded to 261 bytes, the field names NUL-terminated.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "paradox/table_image.h"

namespace travesa::paradox {

// The .VAL of the image, as a table's flush writes it; none without a
// required column.
std::optional<FamilyFile> BuildValidityFile(const TableImage& image);

// Sets the required flags of image.fields and the kept checks from the
// table's .VAL among its `family` files (FamilyFiles), if it has one, for opening the table. The
// validity file of a table below level 4 has a layout of its own: it is
// kept whole and enforces nothing here. Throws DamagedFile naming the table
// for a file that does not fit it.
void ReadValidityFile(const std::vector<std::filesystem::path>& family, TableImage& image);

}  // namespace travesa::paradox

namespace travesa::paradox::format {

// A check entry with data beyond the required flag, as read: the 28-byte
// entry and its data.
struct CheckEntry {
  std::size_t field = 0;  // from 0
  std::string bytes;
  friend bool operator==(const CheckEntry&, const CheckEntry&) = default;
};

struct ValidityFile {
  std::uint8_t change_count = 0;  // the .DB's 0x2E
  std::uint8_t file_version = kFileVersion;
  std::uint32_t update_time = 0;  // the .DB's 0x60
  std::string table_name;         // e.g. "RRN.db"
  std::vector<StoredField> fields;
  std::uint16_t key_field_count = 0;
  std::vector<bool> required;      // one per field
  std::vector<CheckEntry> checks;  // in field order; their required byte follows `required`
  std::string integrity;           // the referential-integrity part, as read
  friend bool operator==(const ValidityFile&, const ValidityFile&) = default;
};

std::string EncodeValidityFile(const ValidityFile& file);

// Reads every check. Anything cut short or inconsistent throws DamagedFile
// naming `table`.
ValidityFile DecodeValidityFile(std::string_view bytes, const std::string& table);

}  // namespace travesa::paradox::format
