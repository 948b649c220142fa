#pragma once
// Paradox files: a builder that lays fields and records out in blocks (the
// .DB layout, also used by .Xnn/.XGn), whole or block by block as they come,
// or builds an index tree over another file's blocks (the .PX layout, also
// used by .Ynn/.YGn), and a reader that checks every length against what is
// left before trusting it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/file_format.h"

namespace travesa::paradox::format {

// The change counters that tie the files of one family together (a .PX
// repeats the .DB's change_count1 as its indexed_file_change_count, and so
// on; header_offsets.h says where each sits).
struct FamilyCounters {
  std::uint8_t indexed_file_change_count = 0;  // an index tree; 0xFF in an .X
  std::uint8_t change_count1 = 0;
  std::uint8_t change_count2 = 0;
  std::uint8_t table_change_count = 0;  // an .X file: the .DB's change_count1
  friend bool operator==(const FamilyCounters&, const FamilyCounters&) = default;
};

// The layout choices every file of a family shares: ours for a table we
// create, the engine's for a table it made and we rewrite.
struct FileLayout {
  std::uint8_t file_version = kFileVersion;   // from 5: the levels with a data header
  std::size_t block_size = kBlockSize;        // .DB and .X files
  std::size_t index_block_size = kBlockSize;  // .PX and .Y files
  std::uint16_t code_page = kCodePage;
  std::uint8_t sort_order = kSortOrderAnsiIntl;
  std::string sort_order_name = kSortOrderName;
  // The .DB's header size: the engine's own for a table it made (often more
  // than its fields need). The other files take the smallest header size
  // that holds their own fields.
  std::size_t table_header_size = kHeaderSize;
  friend bool operator==(const FileLayout&, const FileLayout&) = default;
};

// A file of the .DB layout: header, data header, field descriptions, and the
// records packed into full blocks in the order given.
struct DataFile {
  FileType type = FileType::kKeyedTable;
  std::string table_name;  // stored in the header, e.g. "Val.DB"
  std::vector<StoredField> fields;
  std::uint16_t key_field_count = 0;
  std::uint8_t index_field_number = 0;       // .X only: the .DB number of its first field
  std::vector<std::uint16_t> field_numbers;  // empty means 1..n
  std::string index_name;                    // .XGn only
  std::uint8_t index_flags = 0;              // .X only: its options
  FamilyCounters counters;
  std::uint8_t data_change_count = 1;
  std::uint32_t auto_increment = 0;  // the last value handed out
  std::uint32_t update_time = 0;     // Unix seconds
  std::uint8_t write_sequence = 1;   // header 0x12
  std::string_view records;          // BuildDataFile's: whole records, back to back, held by the caller
  FileLayout layout;
};

// Record size of a field list.
std::size_t RecordSize(const std::vector<StoredField>& fields);

// Takes a file's bytes piece by piece, in order.
using ByteSink = std::function<void(std::string_view)>;

// The blocks of a data file as an index tree over them needs them: each
// block's first record and how many records it holds, in block order.
struct DataBlocks {
  std::size_t record_size = 0;
  std::string first_records;  // one a block, back to back
  std::vector<std::size_t> counts;
};

// Lays out a file of the .DB layout as its records come (`file.records` is
// not read), handing `out` each piece as it is done: the header at once,
// then each block as it fills, so that no more than a block is held.
// Throws TableFull when `record_count` records need more blocks than a file
// can number, or a record does not fit a block; `table` names the table in
// that message. Exactly `record_count` records are to be added.
class DataFileWriter {
 public:
  DataFileWriter(const DataFile& file, std::size_t record_count, const std::string& table, ByteSink out);
  // Whole records, back to back: one or many.
  void Add(std::string_view records);
  // Hands over the last block.
  void Finish();
  const DataBlocks& Blocks() const { return blocks_; }

 private:
  void EndBlock();

  ByteSink out_;
  std::size_t record_size_ = 0;
  std::size_t per_block_ = 0;
  std::size_t block_count_ = 0;
  std::string block_;  // the block being filled
  std::size_t in_block_ = 0;
  DataBlocks blocks_;
};

// The whole file of `file.records`, as DataFileWriter lays it out.
std::string BuildDataFile(const DataFile& file, const std::string& table);

// A file of the .PX layout: a tree whose leaves point at the blocks of a
// data file, one entry per block holding the key of the block's first record
// (the first `key_fields` of the data file's fields) and its record count.
struct IndexTree {
  FileType type = FileType::kPrimaryIndex;
  std::string table_name;  // stored in the header, e.g. "Val.PX"
  std::vector<StoredField> key_fields;
  FamilyCounters counters;
  FileLayout layout;                // its sort order and index block size apply
  std::uint8_t write_sequence = 1;  // header 0x12
};

// Builds the tree over the blocks of a data file.
std::string BuildIndexTree(const IndexTree& tree, const DataBlocks& data, const std::string& table);
// The same over the blocks BuildDataFile lays `data.records` out in.
std::string BuildIndexTree(const IndexTree& tree, const DataFile& data, const std::string& table);

// A block as found while following the chain from the first block.
struct BlockInfo {
  std::uint16_t number = 0;
  std::size_t records = 0;
};

// Any file of a family, read back. Records are in chain order.
struct ParsedFile {
  FileType type = FileType::kKeyedTable;
  std::uint8_t file_version = 0;
  std::size_t header_size = 0;
  std::size_t block_size = 0;
  std::size_t record_size = 0;
  std::uint32_t record_count = 0;  // as the header says; the records found in an index file
  std::uint16_t file_blocks = 0;
  std::uint16_t first_block = 0;
  std::uint16_t last_block = 0;
  std::uint16_t key_field_count = 0;
  std::uint8_t index_field_number = 0;
  std::uint16_t index_root = 0;
  std::uint8_t index_levels = 0;
  std::uint8_t sort_order = 0;
  std::uint8_t write_sequence = 0;  // header 0x12
  std::uint8_t index_flags = 0;
  std::uint16_t code_page = 0;  // 0 when the file has no data header
  FamilyCounters counters;
  std::uint8_t data_change_count = 0;
  std::uint32_t auto_increment = 0;
  std::uint32_t update_time = 0;
  std::string table_name;
  std::vector<StoredField> fields;
  std::vector<std::uint16_t> field_numbers;  // .DB layout at level 4 and up
  std::string sort_order_name;
  std::string index_name;
  std::string records;  // the first record_count records, in block chain order
  // A table's records its blocks hold past the header's count (the engine
  // did not update the header before a crash), in chain order.
  std::string unlisted_records;
  std::vector<BlockInfo> blocks;
};

// Throws DamagedFile, naming `table`, for anything cut short or inconsistent.
ParsedFile ReadParadoxFile(std::string_view bytes, const std::string& table);
// The same without its blocks (no records, no block list): `start` is the
// file's beginning, its header at least (the whole file if shorter), and
// `file_size` the whole file's size. For reading the blocks one at a time (showing
// rows, a repair):
ParsedFile ReadParadoxHeader(std::string_view start, std::uint64_t file_size, const std::string& table);
// where block `number` starts, checked against the file's blocks and size;
std::size_t BlockOffset(const ParsedFile& file, std::uint16_t number, std::uint64_t file_size,
                        const std::string& table);
// how many records block `number` (its bytes at `block`, its header at
// least) holds, checked against its size and the file's;
std::size_t RecordsInBlock(const ParsedFile& file, std::uint16_t number, const std::uint8_t* block,
                           std::uint64_t file_size, const std::string& table);
// and the block after it in the chain (0 after the last).
std::uint16_t NextBlock(const std::uint8_t* block);
// The walk of ReadParadoxFile over a file of `file_size` bytes whose header
// was read into `file`, for a reader that does not hold the file whole:
// follows the chain from the first block with the same checks, noting each
// block in file.blocks. `block_at(at)` gives the file's bytes from `at` on,
// a block's worth (fewer at the file's end); `records` gets each block's
// records in chain order. Returns the records found, the header's count or
// (in a table) more.
std::size_t WalkBlockChain(ParsedFile& file, std::uint64_t file_size, const std::string& table,
                           const std::function<const std::uint8_t*(std::size_t at)>& block_at,
                           const std::function<void(std::string_view records)>& records);
// Unchecked, for a reader that goes on past a bad block: where block
// `number` would start, and how many records a block's header says it
// holds (none when no block of this table can hold that many).
std::size_t BlockStart(const ParsedFile& file, std::uint16_t number);
std::optional<std::size_t> DeclaredRecordCount(const ParsedFile& file, const std::uint8_t* block);

// One entry of an index tree (.PX, .Y): the key bytes, the block it points to
// (a data block at level 1, an index block above), the records below it,
// and where it sits.
struct IndexEntry {
  std::string key;
  std::uint16_t child_block = 0;
  std::uint16_t count = 0;
  std::uint16_t own_block = 0;
  int level = 1;  // 1 = leaf
};

// The entries of a parsed index tree, levels told apart by following the
// tree from its root. Throws DamagedFile when the tree is inconsistent.
std::vector<IndexEntry> ReadIndexEntries(const ParsedFile& tree, const std::string& table);

}  // namespace travesa::paradox::format
