#pragma once
// What one table looks like when it is written: its columns, indexes,
// records in file order (key order for a keyed table) and the counters of
// its header. The table writes its .DB and .PX from it; the secondary-index
// and validity writers build their files from the same image, so every file
// of a family agrees on blocks and counters.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/family_files.h"
#include "paradox/file_format.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"

namespace travesa::paradox {

// A check of an engine-made validity file (minimum, maximum, default,
// picture, lookup table), kept byte for byte on its field when the table is
// rewritten: its entry and the data that follows it.
struct KeptCheck {
  std::string field;  // the column's name
  std::string bytes;
};

// The order of the table's rows (positions in key order) in one of its
// indexes as the engine stored it, for a table in a sort order we cannot
// compute; valid while the rows stay as read.
struct KeptIndexOrder {
  std::string index;  // the index's name
  std::vector<std::uint32_t> order;
};

// What a family holds beyond its rows and columns, kept as it was read.
struct KeptFamily {
  // The .MB, for reading blob values and for writing back unchanged.
  std::string blob_file_name;
  std::shared_ptr<const std::string> blob_file;
  // Some record's blob lives in a .MB that is not there: those values read
  // as missing, and the table is not written, which would lose them.
  bool blob_file_missing = false;
  // Written back unchanged: the indexes of an unkeyed table (the engine
  // does not maintain them either), a validity file of a layout we do not
  // read.
  std::vector<FamilyFile> files;
  // The validity file's checks beyond required flags, and its
  // referential-integrity part (between the checks and the field list).
  std::vector<KeptCheck> checks;
  std::string validity_integrity;
  std::vector<KeptIndexOrder> index_orders;
  // Records the .DB's blocks hold past its header's count: not rows of the
  // open table, but written with it, so that a rewrite keeps them.
  std::string unlisted_records;
};

// A table apart from its records and the time it is written. An open table
// takes it from the image it was read from and gives it back whole to the
// image it writes, so a part added here needs no copying code.
struct TableDefinition {
  std::string file_name;  // as on disk, e.g. "Val.DB"
  std::vector<FieldDef> fields;
  std::vector<format::StoredField> stored_fields;
  std::vector<IndexDef> indexes;    // primary first, if any; then in creation order
  std::size_t key_field_count = 0;  // leading fields of the primary key
  std::size_t record_size = 0;
  std::uint32_t auto_increment = 0;  // the last value handed out
  format::FamilyCounters counters;   // of the .DB; family files derive theirs
  format::FileLayout layout;         // ours, or the engine's for a table it made
  std::uint8_t write_sequence = 1;   // header 0x12 of the .DB; the family's other files count on
  KeptFamily kept;
  // What reading found amiss in the family and set aside, for the user.
  std::vector<std::string> notes;
};

struct TableImage : TableDefinition {
  std::size_t record_count = 0;
  std::string records;            // record_count × record_size, file order
  std::uint32_t update_time = 0;  // Unix seconds, .DB 0x60 (the .VAL copies it)

  bool Keyed() const { return key_field_count > 0; }
  std::string_view Record(std::size_t i) const {
    return std::string_view(records).substr(i * record_size, record_size);
  }
  // The .DB block (from 1) that holds record i.
  std::uint16_t BlockOfRecord(std::size_t i) const {
    return static_cast<std::uint16_t>(i / format::RecordsPerBlock(record_size, layout.block_size) + 1);
  }
  // Header 0x12 of the k-th file written after the .DB (the .PX is 1, the
  // first .X 2, its .Y 3, ...); never zero.
  std::uint8_t WriteSequence(std::size_t k) const {
    return static_cast<std::uint8_t>((write_sequence - 1u + k) % 255u + 1u);
  }
  // Byte offset of field f inside a record.
  std::size_t FieldOffset(std::size_t f) const;
  // The table name without extension ("Val"), for naming family files.
  std::string Stem() const;
};

// Hands `sink` the .DB and .PX (keyed tables only) of an image, each as it
// is built; the rest of the family is added by WriteFamilyFiles
// (table_family.h).
void BuildTableFiles(const TableImage& image, const FamilyFileSink& sink);

// The image of a parsed .DB (without its .PX, secondary indexes and
// required flags). Throws DamagedFile or Error naming `file_name` for a file
// that is not a table of types we use.
TableImage TableImageFromFile(format::ParsedFile file, const std::string& file_name);

// Checks the .PX among the keyed table's `family` files (FamilyFiles), if
// it has one, against the table: its key, its tree, and the records it counts (the
// header's count, or that and the `unlisted` records the blocks hold past
// it); a rewrite keeps its block size (layout.index_block_size).
void CheckPrimaryIndex(const std::vector<std::filesystem::path>& family, std::size_t unlisted,
                       TableImage& image);

// The .MB among the table's `family` files, if it has blob columns, into
// kept.blob_file; a note (and kept.blob_file_missing) when the records
// point into a .MB that is not there.
void LoadBlobFile(const std::vector<std::filesystem::path>& family, TableImage& image);

// Loads the image of the table whose .DB is `db_path`, checking its .PX when
// keyed; `family` is the table's files (FamilyFiles). Opening a table then adds the secondary indexes and the
// required flags (LoadTableFamily, table_family.h).
TableImage LoadTableImage(const std::filesystem::path& db_path,
                          const std::vector<std::filesystem::path>& family);

}  // namespace travesa::paradox
