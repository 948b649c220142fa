#pragma once
// The maintained secondary indexes of a keyed table: one pair of files per
// index, rebuilt whole from the table image whenever the table is written.
//
// - An index on one field, named as that field, ascending, case-sensitive
//   and not unique is kept in <table>.Xnn / .Ynn, nn being the field's number
//   in two upper-case hexadecimal digits, as the engine numbers them (field
//   10 is .X0A, field 16 .X10; a table has at most 255 fields). Every other
//   index (composite, named otherwise, descending, case-insensitive, unique)
//   is kept in <table>.XGn / .YGn, n = 0, 1, ... 9, A, ... in hexadecimal, in
//   the order the table declares them, and carries its name. Reading takes
//   an index file's field from its header, so an index we once named in
//   decimal (.X10 for field 10) is read as what it is, and renamed when the
//   family is written again.
// - The .X file has the .DB layout. Its fields are the index fields, then
//   the primary-key fields, then "Blk Num" (Short: the .DB block holding the
//   row); a case-insensitive index stores its Alpha keys upper-cased. Its
//   records are sorted by the index fields (Alpha by the table's sort order,
//   descending where declared), then by the key fields ascending. Its
//   field-number list holds the .DB numbers of the index fields (0x8000 set
//   on a descending one) followed by m+1, m+2, ... for the rest.
// - A primary-key field that is also an index field (Val.DB's "Nut" index,
//   MMI.db's "PorValor" over CMM) is repeated: the record holds the index
//   fields and then the whole primary key, so every .X record has the same
//   shape, m index fields + k key fields + Blk Num, whatever the overlap.
// - The .Y file has the .PX layout over the .X blocks, keyed by the first
//   m + k fields.
// - Header links: .X 0x2C = 0xFF, 0x2D = its own change counter (the .Y
//   repeats it in 0x2C), 0x2E = the .DB's 0x2E, 0x2F = the .DB's 0x2D. The
//   .X byte 0x55 holds the options: 0x01 case-insensitive, 0x10 descending,
//   0x20 unique.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "paradox/paradox_file.h"
#include "paradox/table_image.h"

namespace travesa::paradox {

// Index option bits of .X byte 0x55.
inline constexpr std::uint8_t kIndexCaseInsensitive = 0x01;
inline constexpr std::uint8_t kIndexDescending = 0x10;
inline constexpr std::uint8_t kIndexUnique = 0x20;

// Hands `sink` the .X and .Y files of every secondary index of the image,
// each as it is built, as a table's flush writes them.
void BuildSecondaryIndexFiles(const TableImage& image, const FamilyFileSink& sink);

// The secondary indexes of a keyed table as its index files describe them.
// An index file that does not fit the table (one the engine left from
// before a restructure: an index of the table when it had no key, or over a
// field since changed) is stale: its definition is recovered from its
// header where it can be, to be rebuilt from the data on the next write,
// and a note says so; one whose definition cannot be recovered is left out,
// so the next write removes it, and a note says that too.
struct SecondaryIndexReading {
  std::vector<IndexDef> indexes;   // in the order of their files
  std::vector<std::string> notes;  // one per stale index, for the user
};

// The secondary indexes the .Xnn/.XGn files among the keyed table's
// `family` files (FamilyFiles) describe, for opening the table; the name an index file carries inside
// (after a restructure, often the engine's temporary table) is not
// checked, the file's own name says whose it is. Opening a table reads each
// file whole, checking its blocks; showing the rows needs the headers alone,
// and an index file may be nearly as big as the table.
enum class IndexFileReading { kWhole, kHeaderOnly };
SecondaryIndexReading ReadSecondaryIndexDefs(const std::vector<std::filesystem::path>& family,
                                             const TableImage& image,
                                             IndexFileReading reading = IndexFileReading::kWhole);

// The row order of each index the .Xnn/.XGn files among the keyed table's
// `family` files hold, as the engine stored it (see KeptIndexOrder); a stale
// index, or one whose records do not match the table's rows one to one, is
// left out.
std::vector<KeptIndexOrder> ReadEngineIndexOrders(const std::vector<std::filesystem::path>& family,
                                                  const TableImage& image);

// Where and how one secondary index is written.
struct SecondaryIndexLayout {
  IndexDef index;
  std::vector<std::size_t> fields;  // .DB field positions (from 0), in index order
  bool composite_file = false;      // .XGn/.YGn rather than .Xnn/.Ynn
  std::string data_extension;       // "X02", "XG0"
  std::string tree_extension;       // "Y02", "YG0"
};

// The layout of every secondary index of the image, in declaration order.
// Throws Error for an index on an unknown column, or on a table without a
// primary key (whose index files we do not write).
std::vector<SecondaryIndexLayout> PlanSecondaryIndexes(const TableImage& image);

// The definition an .X file describes, checked against the table's fields;
// none when they disagree (the index is stale).
std::optional<IndexDef> IndexDefFromFile(const format::ParsedFile& file, bool composite_file,
                                         const TableImage& image);

// The definition a stale .X file still names: its index fields found in the
// table by number, or else by name, with the same type; its name and
// options. None when a field cannot be found.
std::optional<IndexDef> RecoveredIndexDef(const format::ParsedFile& file, bool composite_file,
                                          const TableImage& image);

}  // namespace travesa::paradox
