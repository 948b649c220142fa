#pragma once
// What one table looks like when it is written: its columns, indexes,
// records in file order (key order for a keyed table) and the counters of
// its header. The table writes its .DB and .PX from it; the secondary-index
// and validity writers build their files from the same image, so every file
// of a family agrees on blocks and counters.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/family_files.h"
#include "paradox/file_format.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"

namespace travesa::paradox {

struct TableImage {
  std::string file_name;                       // as on disk, e.g. "Val.DB"
  std::vector<FieldDef> fields;
  std::vector<format::StoredField> stored_fields;
  std::vector<IndexDef> indexes;               // primary first, if any; then in creation order
  std::size_t key_field_count = 0;             // leading fields of the primary key
  std::size_t record_size = 0;
  std::size_t record_count = 0;
  std::string records;                         // record_count × record_size, file order
  std::uint32_t auto_increment = 0;            // the last value handed out
  format::FamilyCounters counters;             // of the .DB; family files derive theirs
  std::uint32_t update_time = 0;               // Unix seconds, .DB 0x60 (the .VAL copies it)

  bool Keyed() const { return key_field_count > 0; }
  std::string_view Record(std::size_t i) const {
    return std::string_view(records).substr(i * record_size, record_size);
  }
  // The .DB block (from 1) that holds record i.
  std::uint16_t BlockOfRecord(std::size_t i) const {
    return static_cast<std::uint16_t>(i / format::RecordsPerBlock(record_size) + 1);
  }
  // Byte offset of field f inside a record.
  std::size_t FieldOffset(std::size_t f) const;
  // The table name without extension ("Val"), for naming family files.
  std::string Stem() const;
};

// The .DB and .PX (keyed tables only) of an image; the rest of the family
// is added by BuildFamilyFiles (table_family.h).
std::vector<FamilyFile> BuildTableFiles(const TableImage& image);

// The image of a parsed .DB (without its .PX, secondary indexes and
// required flags). Throws DamagedFile or Error naming `file_name` for a file
// that is not a table of types we use.
TableImage TableImageFromFile(const format::ParsedFile& file, const std::string& file_name);

// Loads the image of the table whose .DB is `db_path`, checking its .PX when
// keyed. Opening a table then adds the secondary indexes and the required
// flags (LoadTableFamily, table_family.h).
TableImage LoadTableImage(const std::filesystem::path& db_path);

}  // namespace travesa::paradox
