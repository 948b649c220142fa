// Builds whole Paradox files (see file_format.h for what we write and why).
#include <algorithm>
#include <cstring>

#include "base/little_endian.h"
#include "base/message_text.h"
#include "paradox/byte_order.h"
#include "paradox/header_offsets.h"
#include "paradox/index_tree_shape.h"
#include "paradox/messages.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"

namespace travesa::paradox::format {
namespace {

using base::PutU16LE;
using base::PutU32LE;

constexpr std::uint8_t kFirstWritableVersion = 5;
// Header 0x16 of the files the engine leaves a pointer in; any non-zero
// value reads as the engine's.
constexpr std::uint32_t kRunTimePointer = 0x6BE0A000;

// Puts the table's name and the reason into one TableFull message. Since it never returns, callers
// can go straight on with values that the failed check would have made invalid.
[[noreturn]] void ThrowFull(const std::string& table, const std::string& why) {
  throw TableFull(base::WithNames(messages::kTableFull, {table, why}));
}

// Division rounded up: 10 records at 4 a block give 13 / 4 = 3 blocks, and no records give none.
// `per_block` must not be zero, so callers check the record or entry size first.
std::size_t BlockCount(std::size_t records, std::size_t per_block) {
  return (records + per_block - 1) / per_block;
}

// The parts of the header that every file of a family shares.
void PutCommonHeader(std::uint8_t* h, FileType type, std::size_t block_size, std::uint8_t file_version,
                     std::size_t record_size, std::size_t records, std::size_t blocks,
                     std::size_t field_count, const FamilyCounters& counters) {
  // Expects `h` to be zeroed and leaves out the header size, which FitHeader fills in once the
  // length is known. Callers must have checked the counts already, as the casts here cut off
  // silently.
  PutU16LE(h + header::kRecordSizeAt, static_cast<std::uint16_t>(record_size));
  h[header::kFileTypeAt] = static_cast<std::uint8_t>(type);
  // Stored in units of 1024 bytes, so 4096 becomes 4; a block size that is no multiple of 1024
  // would be rounded down.
  h[header::kBlockSizeCodeAt] = static_cast<std::uint8_t>(block_size / 1024);
  PutU32LE(h + header::kRecordCountAt, static_cast<std::uint32_t>(records));
  PutU16LE(h + header::kBlocksInUseAt, static_cast<std::uint16_t>(blocks));
  PutU16LE(h + header::kFileBlocksAt, static_cast<std::uint16_t>(blocks));
  // Blocks are numbered from 1 and chained in file order, so the last block's number equals the
  // block count. With no blocks both ends of the chain are 0.
  PutU16LE(h + header::kFirstBlockAt, blocks ? 1 : 0);
  PutU16LE(h + header::kLastBlockAt, static_cast<std::uint16_t>(blocks));
  PutU16LE(h + header::kFieldCountAt, static_cast<std::uint16_t>(field_count));
  h[header::kIndexedFileChangeCountAt] = counters.indexed_file_change_count;
  h[header::kChangeCount1At] = counters.change_count1;
  h[header::kChangeCount2At] = counters.change_count2;
  h[header::kTableChangeCountAt] = counters.table_change_count;
  h[header::kFileVersionAt] = file_version;
  PutU16LE(h + header::kBlocksAllocatedAt, static_cast<std::uint16_t>(blocks));
}

// Block b (from 0) of a chain of `blocks`: next and previous block numbers
// (from 1; 0 for none).
void PutBlockLinks(std::uint8_t* block, std::size_t b, std::size_t blocks) {
  // Block b has number b + 1, so its successor is b + 2 and its predecessor is b itself. In a
  // chain of three, b = 0 gets next 2 and previous 0, and b = 2 gets next 0 and previous 2.
  PutU16LE(block + block_header::kNextAt, b + 1 < blocks ? static_cast<std::uint16_t>(b + 2) : 0);
  PutU16LE(block + block_header::kPreviousAt, static_cast<std::uint16_t>(b));
}

// Appends the blocks of `records` (whole records back to back), packed full
// and chained 1 -> 2 -> ... in order.
void AppendBlocks(std::string& out, std::string_view records, std::size_t record_size, std::size_t per_block,
                  std::size_t block_size) {
  const std::size_t count = records.size() / record_size;
  const std::size_t blocks = BlockCount(count, per_block);
  const std::size_t start = out.size();
  // The zero fill leaves the unused tail of a block blank. The pointer below is taken only after
  // this resize, which may move the string's bytes.
  out.resize(start + blocks * block_size, '\0');
  auto* appended = reinterpret_cast<std::uint8_t*>(out.data() + start);
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint8_t* block = appended + b * block_size;
    const std::size_t first = b * per_block;
    // At least 1, because the block count was rounded up from the record count; the `n - 1` below
    // therefore can't wrap around.
    const std::size_t n = std::min(per_block, count - first);
    PutBlockLinks(block, b, blocks);
    // The block header stores the size of the records after the first, not of all of them: three
    // records of 20 bytes give 40, and a single record gives 0.
    PutU16LE(block + block_header::kAddedSizeAt, static_cast<std::uint16_t>((n - 1) * record_size));
    std::memcpy(block + kBlockHeaderSize, records.data() + first * record_size, n * record_size);
  }
}

// Must run before anything divides by the record size or by the records per block. A field list of
// zero width is refused here too, with the same message as a record that is too wide.
void CheckRecordFits(std::size_t record_size, std::size_t block_size, const std::string& table) {
  if (record_size == 0 || record_size > block_size - kBlockHeaderSize) {
    ThrowFull(table, base::WithName(messages::kRecordDoesNotFitABlock, std::to_string(record_size)));
  }
}

// A cursor that writes fields one after the other into a buffer of kMaxHeaderSize bytes. It
// doesn't throw when space runs out but remembers it, so the caller writes everything and asks
// Overflowed once. That must come before using At, which stops moving at the first field that
// didn't fit.
class HeaderWriter {
 public:
  HeaderWriter(std::string& out, std::size_t at) : out_(out), at_(at) {}
  std::uint8_t* Byte(std::size_t n) {
    // The flag is never cleared. Otherwise a short field following one that didn't fit could still
    // be written, in the wrong place.
    if (at_ + n > kMaxHeaderSize) overflow_ = true;
    if (overflow_) return nullptr;
    std::uint8_t* p = reinterpret_cast<std::uint8_t*>(out_.data()) + at_;
    at_ += n;
    return p;
  }
  void Put8(std::uint8_t v) {
    if (auto* p = Byte(1)) *p = v;
  }
  void Put16(std::uint16_t v) {
    if (auto* p = Byte(2)) PutU16LE(p, v);
  }
  void Put32(std::uint32_t v) {
    if (auto* p = Byte(4)) PutU32LE(p, v);
  }
  // Copies at most `padded_to - 1` bytes and relies on the zeroed buffer for the terminator and
  // padding. Padded to 8, a text of 10 bytes keeps its first 7. `padded_to` must be at least 1.
  void PutText(const std::string& text, std::size_t padded_to) {
    std::uint8_t* p = Byte(padded_to);
    if (p) std::memcpy(p, text.data(), std::min(text.size(), padded_to - 1));
  }
  void PutCString(const std::string& text) { PutText(text, text.size() + 1); }
  std::size_t At() const { return at_; }
  bool Overflowed() const { return overflow_; }

 private:
  std::string& out_;
  std::size_t at_;
  bool overflow_ = false;
};

// Cuts the header, written into a buffer of the largest size, to the
// smallest size the engine uses that holds its `used` bytes, and no less
// than `at_least`.
void FitHeader(std::string& out, std::size_t used, std::size_t at_least) {
  // Rounds up to a multiple of kHeaderSize: one byte more than kHeaderSize already takes two of
  // them. `at_least` is applied as given, without rounding.
  const std::size_t size = std::max(at_least, (used + kHeaderSize - 1) / kHeaderSize * kHeaderSize);
  out.resize(size);
  PutU16LE(reinterpret_cast<std::uint8_t*>(out.data()) + header::kHeaderSizeAt,
           static_cast<std::uint16_t>(size));
}

}  // namespace

// An empty list gives 0, which callers must not divide by; CheckRecordFits turns it into an error.
std::size_t RecordSize(const std::vector<StoredField>& fields) {
  std::size_t size = 0;
  for (const auto& f : fields) size += StoredWidth(f);
  return size;
}

// Levels from 5 have the data header every file we write carries.
void CheckWritableLevel(std::uint8_t file_version, const std::string& table) {
  if (file_version < kFirstWritableVersion || file_version > kFileVersion)
    throw Error(base::WithNames(messages::kLevelNotWritten, {table, std::to_string(file_version)}));
}

namespace {

// The header of a file of the .DB layout holding `records` records in
// `blocks` blocks of records of `record_size` bytes.
std::string DataFileHeader(const DataFile& file, std::size_t record_size, std::size_t records,
                           std::size_t blocks, const std::string& table) {
  // Fills the fixed positions first, then writes the variable part in sequence into a buffer of
  // the largest size. The places of the field numbers and names are known only after that, so the
  // buffer is trimmed and their offsets are filled in last.
  const FileLayout& layout = file.layout;
  std::string out(kMaxHeaderSize, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(out.data());
  PutCommonHeader(h, file.type, layout.block_size, layout.file_version, record_size, records, blocks,
                  file.fields.size(), file.counters);
  h[header::kWriteSequenceAt] = file.write_sequence;
  if (file.type != FileType::kUnkeyedTable) PutU32LE(h + header::kRunTimePointerAt, kRunTimePointer);
  h[header::kIndexFieldNumberAt] = file.index_field_number;
  PutU16LE(h + header::kKeyFieldCountAt, file.key_field_count);
  PutU32LE(h + header::kPasswordChecksumAt, header::kChecksumInDataHeader);  // and none there
  h[header::kSortOrderAt] = layout.sort_order;
  h[header::kDataLayoutMarkAt] = 0x1F;
  h[header::kDataLayoutMarkAt + 1] = 0x0F;
  PutU32LE(h + header::kAutoIncrementAt, file.auto_increment);
  h[header::kIndexOptionsAt] = file.index_flags;
  h[header::kDataLayoutFlagAt] = 0x20;

  // Level 7, for example, is stored as 0x0107.
  const auto data_version = static_cast<std::uint16_t>(0x0100 | layout.file_version);
  PutU16LE(h + header::kDataVersionAt, data_version);
  PutU16LE(h + header::kDataVersionAgainAt, data_version);
  PutU32LE(h + header::kUpdateTimeAt, file.update_time);
  // One past the highest field number listed: an .Xnn lists the .DB number
  // of its index field, which may exceed its own field count.
  std::uint16_t highest_field = static_cast<std::uint16_t>(file.fields.size());
  // Starting from the field count covers an empty list. The descending bit is masked off, or it
  // would count as part of the number. Three fields numbered 12, 1 and 2 give 12, so 13 is stored.
  for (std::uint16_t n : file.field_numbers)
    highest_field = std::max<std::uint16_t>(highest_field, n & ~kDescendingField);
  PutU16LE(h + header::kHighestFieldNumberAt, static_cast<std::uint16_t>(highest_field + 1));
  PutU16LE(h + header::kCodePageAt, layout.code_page);
  h[header::kDataHeaderOnesAt] = 1;
  h[header::kDataHeaderOnesAt + 1] = 1;
  h[header::kDataChangeCountAt] = file.data_change_count;

  // The order of these pieces is part of the format. Offsets are stored only for the field
  // numbers, the sort order name and the index name; what comes before them is placed by order
  // alone.
  HeaderWriter w(out, header::kDataHeaderEndsAt);
  for (const auto& f : file.fields) {
    w.Put8(static_cast<std::uint8_t>(f.type));
    w.Put8(f.size);
  }
  w.Put32(0);                                                       // run-time pointer to the table name
  for (std::size_t i = 0; i < file.fields.size(); ++i) w.Put32(0);  // run-time pointers to the names
  w.PutText(file.table_name, TableNameLength(layout.file_version));
  for (const auto& f : file.fields) w.PutCString(f.name);
  const std::size_t numbers_at = w.At();
  for (std::size_t i = 0; i < file.fields.size(); ++i) {
    // A list that isn't empty must have a number for each field, in field order; `at` throws if it
    // is shorter.
    w.Put16(file.field_numbers.empty() ? static_cast<std::uint16_t>(i + 1) : file.field_numbers.at(i));
  }
  const std::size_t sort_name_at = w.At();
  w.PutCString(layout.sort_order_name);
  // 0 stands for no index name. It can't be mistaken for a real position, since the writer starts
  // beyond the fixed part of the header.
  std::size_t index_name_at = 0;
  if (!file.index_name.empty()) {
    index_name_at = w.At();
    w.PutCString(file.index_name);
  }
  if (w.Overflowed()) ThrowFull(table, messages::kFieldsDoNotFitHeader);
  FitHeader(out, w.At(), IsTableFile(file.type) ? layout.table_header_size : kHeaderSize);
  // The resize in FitHeader may have moved the bytes, so the earlier pointer is no longer usable.
  h = reinterpret_cast<std::uint8_t*>(out.data());
  PutU16LE(h + header::kHeaderBytesInUseAt, static_cast<std::uint16_t>(w.At()));
  // Offsets count from the start of the data header, not from the start of the file.
  PutU16LE(h + header::kFieldNumbersOffsetAt, static_cast<std::uint16_t>(numbers_at - header::kDataHeaderAt));
  PutU16LE(h + header::kIndexNameOffsetAt,
           static_cast<std::uint16_t>(index_name_at ? index_name_at - header::kDataHeaderAt : 0));
  PutU16LE(h + header::kSortOrderNameOffsetAt,
           static_cast<std::uint16_t>(sort_name_at - header::kDataHeaderAt));
  return out;
}

}  // namespace

DataFileWriter::DataFileWriter(const DataFile& file, std::size_t record_count, const std::string& table,
                               ByteSink out)
    : out_(std::move(out)) {
  // The checks come in this order because each makes the next calculation valid: a record that
  // fits gives a usable count per block, which gives the number of blocks. The sink gets its first
  // bytes only after all of them, so a refused file has produced no output.
  const FileLayout& layout = file.layout;
  CheckWritableLevel(layout.file_version, table);
  record_size_ = RecordSize(file.fields);
  CheckRecordFits(record_size_, layout.block_size, table);
  per_block_ = RecordsPerBlock(record_size_, layout.block_size);
  block_count_ = BlockCount(record_count, per_block_);
  if (block_count_ > kMaxBlocks)
    ThrowFull(table, base::WithName(messages::kTooManyBlocks, std::to_string(kMaxBlocks)));
  if (record_count > 0xFFFFFFFFu) ThrowFull(table, messages::kTooManyRecords);
  if (file.fields.size() > kMaxFields) ThrowFull(table, messages::kFieldsDoNotFitHeader);
  // The header carries the record and block counts and can't be corrected once handed over. That
  // is why the count is needed up front and must match what Add receives.
  out_(DataFileHeader(file, record_size_, record_count, block_count_, table));
  block_.assign(layout.block_size, '\0');
  blocks_.record_size = record_size_;
}

void DataFileWriter::Add(std::string_view records) {
  // Each pass copies as many records as the current block still takes. With 10 a block and 7
  // already in it, 25 new records go in as 3, 10, 10 and 2. Bytes short of a whole record at the
  // end are not carried over to the next call.
  while (records.size() >= record_size_) {
    // BuildIndexTree later takes the leaf keys from these records.
    if (in_block_ == 0) blocks_.first_records.append(records.substr(0, record_size_));
    const std::size_t n = std::min(per_block_ - in_block_, records.size() / record_size_);
    records.copy(block_.data() + kBlockHeaderSize + in_block_ * record_size_, n * record_size_);
    records.remove_prefix(n * record_size_);
    in_block_ += n;
    // Ending a full block at once keeps room for at least one record at the top of the loop, so
    // every pass makes progress.
    if (in_block_ == per_block_) EndBlock();
  }
}

void DataFileWriter::Finish() {
  // Nothing is pending when the last block came out exactly full or no record was added. The test
  // also keeps EndBlock from seeing an empty block, whose size field would wrap around.
  if (in_block_ > 0) EndBlock();
}

void DataFileWriter::EndBlock() {
  auto* block = reinterpret_cast<std::uint8_t*>(block_.data());
  // The number of blocks already counted is this block's index from 0, so the links must be set
  // before the push_back below. Only the block that reaches `block_count_` gets no successor.
  PutBlockLinks(block, blocks_.counts.size(), block_count_);
  PutU16LE(block + block_header::kAddedSizeAt, static_cast<std::uint16_t>((in_block_ - 1) * record_size_));
  // The sink sees the reused buffer itself, so it must write or copy the bytes before it returns.
  out_(block_);
  blocks_.counts.push_back(in_block_);
  // Without this, a partly filled last block would carry records of the block before it in its
  // tail.
  std::fill(block_.begin(), block_.end(), '\0');
  in_block_ = 0;
}

std::string BuildDataFile(const DataFile& file, const std::string& table) {
  std::string out;
  const std::size_t record_size = RecordSize(file.fields);
  // A zero record size is passed on as no records, so that the constructor reports it instead of a
  // division by zero here. Without records the result is the header alone.
  DataFileWriter writer(file, record_size ? file.records.size() / record_size : 0, table,
                        [&out](std::string_view piece) { out += piece; });
  writer.Add(file.records);
  writer.Finish();
  return out;
}

namespace {

// The key is a view into DataBlocks::first_records, shared by the entries of all levels, so that
// string must outlive the tree's construction. For leaves `child` is a data block; for upper
// entries it stays 0 until the index blocks are numbered.
struct TreeEntry {
  std::string_view key;
  std::uint16_t child = 0;
  std::size_t count = 0;
};

}  // namespace

// Builds the levels from the leaves up, numbers the blocks from the root down, then writes them in
// that numbering. The key fields must be the leading fields of the data records, because a key is
// simply the first `key_size` bytes of a record.
std::string BuildIndexTree(const IndexTree& tree, const DataBlocks& data, const std::string& table) {
  const FileLayout& layout = tree.layout;
  CheckWritableLevel(layout.file_version, table);
  const std::size_t key_size = RecordSize(tree.key_fields);
  const std::size_t entry_size = key_size + kIndexTrailerSize;
  const std::size_t capacity = RecordsPerBlock(entry_size, layout.index_block_size);
  // With fewer than 3 entries a block, `fill` would be below 2 and a level would need as many
  // blocks as the one under it, never narrowing to a root. This also keeps the subtraction below
  // from wrapping around at 0.
  if (capacity < 3) ThrowFull(table, base::WithName(messages::kKeyTooLong, std::to_string(key_size)));
  // Blocks are filled to one short of capacity, as the engine leaves them.
  const std::size_t fill = capacity - 1;

  // Leaves: one entry per data block, holding the key of its first record.
  std::vector<std::vector<TreeEntry>> levels(1);
  for (std::size_t b = 0; b < data.counts.size(); ++b) {
    levels[0].push_back({std::string_view(data.first_records).substr(b * data.record_size, key_size),
                         static_cast<std::uint16_t>(b + 1), data.counts[b]});
  }
  // A tree over no data is a header alone: its counts and levels are written as 0 and no blocks
  // are appended.
  const bool records = !data.counts.empty();
  const IndexTreeShape shape = ShapeIndexTree(data.counts, fill);
  if (!shape.fits) ThrowFull(table, messages::kPrimaryIndexCannotCount);
  // Each upper entry heads one block of the level below, with that block's
  // first key.
  for (std::size_t l = 1; l < shape.counts.size(); ++l) {
    std::vector<TreeEntry> above;
    std::size_t first = 0;
    // `first` skips ahead by whole blocks. If the level below is grouped as 2, 2 and 1 entries,
    // the upper entries take the keys of entries 0, 2 and 4.
    for (std::size_t b = 0; b < shape.block_sizes[l - 1].size(); ++b) {
      above.push_back({levels[l - 1][first].key, 0, shape.counts[l][b]});
      first += shape.block_sizes[l - 1][b];
    }
    levels.push_back(std::move(above));
  }
  const auto& block_sizes = shape.block_sizes;
  // Block layout: the root is block 1, then each level below it in turn.
  const std::size_t total_blocks = shape.BlockCount();
  std::size_t total_entries = 0;
  std::vector<std::size_t> first_block_of_level(block_sizes.size());
  // Runs from the root level down. With 5 leaf blocks, 2 above them and 1 root, the root is block
  // 1, the middle level starts at 2 and the leaves at 4.
  for (std::size_t l = block_sizes.size(), next_block = 1; l-- > 0;) {
    first_block_of_level[l] = next_block;
    next_block += block_sizes[l].size();
    total_entries += levels[l].size();
  }
  // Must come before the child numbers are cut to 16 bits below.
  if (total_blocks > kMaxBlocks) ThrowFull(table, messages::kPrimaryIndexTooManyBlocks);
  for (std::size_t l = 1; l < levels.size(); ++l) {
    for (std::size_t i = 0; i < levels[l].size(); ++i) {
      // Entry i of a level heads block i of the level beneath. In the example above, the five
      // middle entries point to blocks 4 to 8. Leaves are left alone, as they already point to
      // data blocks.
      levels[l][i].child = static_cast<std::uint16_t>(first_block_of_level[l - 1] + i);
    }
  }

  std::string entries;
  entries.reserve(total_entries * entry_size);
  std::string out(kMaxHeaderSize, '\0');
  // Must follow the same root-first order as the numbering above, or the child numbers would lead
  // to the wrong blocks.
  for (std::size_t l = block_sizes.size(); l-- > 0;) {
    std::string level_bytes;
    for (const auto& e : levels[l]) {
      std::string entry(entry_size, '\0');
      std::memcpy(entry.data(), e.key.data(), key_size);
      auto* trailer = reinterpret_cast<std::uint8_t*>(entry.data() + key_size);
      PutSortableInt(trailer + index_entry::kChildBlockAt, e.child, 2);
      PutSortableInt(trailer + index_entry::kCountAt, static_cast<std::int64_t>(e.count), 2);
      PutSortableInt(trailer + index_entry::kReservedAt, 0, 2);
      level_bytes += entry;
    }
    // Each level starts in a block of its own, its blocks as grouped above.
    std::size_t at = 0;
    for (std::size_t n : block_sizes[l]) {
      // Passing `n` as the count per block makes each call produce exactly one block. A single
      // call for the level would pack the blocks evenly and lose the grouping the upper entries
      // were built on.
      AppendBlocks(entries, std::string_view(level_bytes).substr(at * entry_size, n * entry_size), entry_size,
                   n, layout.index_block_size);
      at += n;
    }
  }
  // AppendBlocks chained each level on its own; chain them one after the other.
  for (std::size_t b = 0; b < total_blocks; ++b) {
    auto* block = reinterpret_cast<std::uint8_t*>(entries.data() + b * layout.index_block_size);
    PutBlockLinks(block, b, total_blocks);
  }

  auto* h = reinterpret_cast<std::uint8_t*>(out.data());
  // In a tree the records are its entries, so the count is that of entries on all levels, not of
  // table rows, and the record size includes the trailer.
  PutCommonHeader(h, tree.type, layout.index_block_size, layout.file_version, entry_size,
                  records ? total_entries : 0, records ? total_blocks : 0, tree.key_fields.size(),
                  tree.counters);
  h[header::kWriteSequenceAt] = tree.write_sequence;
  PutU16LE(h + header::kIndexRootAt, 1);
  h[header::kIndexLevelsAt] = static_cast<std::uint8_t>(records ? levels.size() : 0);
  h[header::kSortOrderAt] = layout.sort_order;
  // As the engine writes it in an index tree; its meaning there is unknown.
  PutU32LE(h + header::kAutoIncrementAt, records ? 1 : 2);
  // An index tree has no data header, so its field list starts right after the common header, and
  // no field names or numbers follow.
  HeaderWriter w(out, header::kCommonHeaderEndsAt);
  for (const auto& f : tree.key_fields) {
    w.Put8(static_cast<std::uint8_t>(f.type));
    w.Put8(f.size);
  }
  w.Put32(0);  // run-time pointer to the table name
  w.PutText(tree.table_name, TableNameLength(layout.file_version));
  if (w.Overflowed()) ThrowFull(table, messages::kKeyTooManyColumns);
  FitHeader(out, w.At(), kHeaderSize);
  h = reinterpret_cast<std::uint8_t*>(out.data());
  PutU16LE(h + header::kHeaderBytesInUseAt, static_cast<std::uint16_t>(w.At()));
  if (records) out += entries;
  return out;
}

std::string BuildIndexTree(const IndexTree& tree, const DataFile& data, const std::string& table) {
  const std::size_t record_size = RecordSize(data.fields);
  // Runs the records through the same writer as BuildDataFile and throws the bytes away, keeping
  // only the block list. Keys and counts thus match the real file's blocks, and the same limits
  // apply.
  DataFileWriter writer(data, record_size ? data.records.size() / record_size : 0, table,
                        [](std::string_view) {});
  writer.Add(data.records);
  writer.Finish();
  return BuildIndexTree(tree, writer.Blocks(), table);
}

}  // namespace travesa::paradox::format
