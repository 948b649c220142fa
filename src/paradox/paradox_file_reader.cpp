// Reads Paradox files of any level from 3 and any block size, checking every
// length and block number against the file before trusting it.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "base/little_endian.h"
#include "base/message_text.h"
#include "paradox/byte_order.h"
#include "paradox/header_offsets.h"
#include "paradox/messages.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"

namespace travesa::paradox::format {
namespace {

using base::GetU16LE;
using base::GetU32LE;

// Data files of versions 3 and 4 have no data header, so their field list follows the common
// header directly; from version 5 on it starts after the data header.
constexpr std::uint8_t kFirstDataHeaderVersion = 5;

[[noreturn]] void ThrowDamaged(const std::string& table, const std::string& why) {
  throw DamagedFile(base::WithNames(messages::kDamagedTableFile, {table, why}));
}

// A cursor over the header that refuses to read past its end.
class HeaderCursor {
 public:
  HeaderCursor(std::string_view header_bytes, std::size_t at, const std::string& table)
      : header_(header_bytes), at_(at), table_(table) {}
  // Returns a pointer into the header itself, not a copy, and moves the cursor past the n bytes.
  const std::uint8_t* Take(std::size_t n) {
    // The position is compared first because a cursor may be started beyond the header, where the
    // subtraction would wrap around. Comparing n with what is left, instead of adding n to the
    // position, cannot overflow.
    if (at_ > header_.size() || n > header_.size() - at_) ThrowDamaged(table_, messages::kHeaderCut);
    const auto* p = reinterpret_cast<const std::uint8_t*>(header_.data()) + at_;
    at_ += n;
    return p;
  }
  std::string CString() {
    // A position at or beyond the end of the header counts as an unterminated name. After a
    // successful read the cursor stands behind the NUL, so consecutive names can be read by
    // repeated calls.
    const std::size_t end = at_ < header_.size() ? header_.find('\0', at_) : std::string_view::npos;
    if (end == std::string_view::npos) ThrowDamaged(table_, messages::kHeaderNameUnterminated);
    std::string text(header_.substr(at_, end - at_));
    at_ = end + 1;
    return text;
  }
  std::size_t At() const { return at_; }

 private:
  std::string_view header_;
  std::size_t at_;
  // Held by reference, so the table's name has to outlive the cursor; the same goes for the bytes
  // behind the header view.
  const std::string& table_;
};

// The text ends at its first NUL, or takes all n bytes when there is none, so a name that fills
// its field needs no terminator.
std::string FixedText(const std::uint8_t* p, std::size_t n) {
  const auto* begin = reinterpret_cast<const char*>(p);
  const void* nul = std::memchr(begin, 0, n);
  return std::string(begin, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : n);
}

// Whether a (type, size) pair is one a record can hold as described.
bool IsValidField(const StoredField& f) {
  // The type is cast from a raw byte and may match none of these cases; it then reaches the return
  // at the end and the field is refused.
  switch (f.type) {
    case StoredType::kAlpha:
    case StoredType::kBytes:
      return f.size >= 1;
    case StoredType::kShort:
      return f.size == 2;
    case StoredType::kDate:
    case StoredType::kLong:
    case StoredType::kTime:
    case StoredType::kAutoInc:
      return f.size == 4;
    case StoredType::kMoney:
    case StoredType::kNumber:
    case StoredType::kTimestamp:
      return f.size == 8;
    case StoredType::kLogical:
      return f.size == 1;
    case StoredType::kMemo:
    case StoredType::kBlob:
    case StoredType::kFormattedMemo:
    case StoredType::kOle:
    case StoredType::kGraphic:
      return f.size >= 10;
    case StoredType::kBcd:
      return f.size <= 32;
  }
  return false;
}

// Reads at fixed offsets without a cursor, so the caller must have made sure that `h` covers the
// whole common header.
void ReadCommonHeader(ParsedFile& file, const std::uint8_t* h, std::size_t file_size,
                      const std::string& table) {
  if (h[header::kFileTypeAt] > static_cast<std::uint8_t>(FileType::kSecondaryG)) {
    ThrowDamaged(table, messages::kUnknownFileType);
  }
  file.type = static_cast<FileType>(h[header::kFileTypeAt]);
  const std::uint8_t block_kb = h[header::kBlockSizeCodeAt];
  // The code counts KiB: 4 gives blocks of 4096 bytes, and the limit of 32 gives 32768.
  if (block_kb < 1 || block_kb > 32) ThrowDamaged(table, messages::kUnknownBlockSize);
  file.block_size = block_kb * std::size_t{1024};
  file.file_version = h[header::kFileVersionAt];
  if (file.file_version < 3 || file.file_version > 15) ThrowDamaged(table, messages::kUnknownFileVersion);
  file.record_size = GetU16LE(h + header::kRecordSizeAt);
  file.header_size = GetU16LE(h + header::kHeaderSizeAt);
  // DeclaredRecordCount divides by the record size, so a zero has to be stopped here.
  if (file.record_size == 0) ThrowDamaged(table, messages::kZeroRecordSize);
  if (file.record_size > file.block_size - kBlockHeaderSize)
    ThrowDamaged(table, messages::kRecordsLargerThanBlock);
  // The header must cover the fixed fields, which later functions read without checking, and must
  // end within `file_size`, which ReadParadoxHeader has already limited to the bytes at hand.
  if (file.header_size < header::kCommonHeaderEndsAt || file.header_size > file_size) {
    ThrowDamaged(table, messages::kImpossibleHeaderSize);
  }
  file.record_count = GetU32LE(h + header::kRecordCountAt);
  file.file_blocks = GetU16LE(h + header::kFileBlocksAt);
  file.first_block = GetU16LE(h + header::kFirstBlockAt);
  file.last_block = GetU16LE(h + header::kLastBlockAt);
  file.write_sequence = h[header::kWriteSequenceAt];
  file.index_field_number = h[header::kIndexFieldNumberAt];
  file.index_root = GetU16LE(h + header::kIndexRootAt);
  file.index_levels = h[header::kIndexLevelsAt];
  file.key_field_count = GetU16LE(h + header::kKeyFieldCountAt);
  file.sort_order = h[header::kSortOrderAt];
  file.counters = {h[header::kIndexedFileChangeCountAt], h[header::kChangeCount1At],
                   h[header::kChangeCount2At], h[header::kTableChangeCountAt]};
  file.auto_increment = GetU32LE(h + header::kAutoIncrementAt);
  file.index_flags = h[header::kIndexOptionsAt];
}

// Whether the file has a data header (the .DB layout from file version 5).
bool HasDataHeader(const ParsedFile& file) {
  return HasDataLayout(file.type) && file.file_version >= kFirstDataHeaderVersion;
}

// A password scrambles the blocks (the header stays readable); we hold no
// password to unscramble them with, so such a table is refused as what it
// is rather than as damaged.
void RefusePasswordProtected(const ParsedFile& file, std::string_view header_bytes,
                             const std::string& table) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(header_bytes.data());
  std::uint32_t checksum = GetU32LE(h + header::kPasswordChecksumAt);
  // This value is a marker and not a checksum: the real one is in the data header. If that header
  // is absent, the file counts as having no password; if it should be there but is cut short,
  // ReadFieldList refuses the file next.
  if (checksum == header::kChecksumInDataHeader) {
    checksum = HasDataHeader(file) && header_bytes.size() >= header::kDataHeaderEndsAt
                   ? GetU32LE(h + header::kDataPasswordChecksumAt)
                   : 0;
  }
  if (checksum != 0) throw PasswordProtected(base::WithName(messages::kPasswordProtected, table));
}

// Walks the variable part of the header in its stored order: type and size pairs, pointers, table
// name, field names, field numbers, sort order name. Each step starts where the one before it
// stopped, so none can be left out or moved.
void ReadFieldList(ParsedFile& file, std::string_view header_bytes, const std::string& table) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(header_bytes.data());
  const std::size_t field_count = GetU16LE(h + header::kFieldCountAt);
  if (field_count == 0) ThrowDamaged(table, messages::kNoColumns);
  const bool data_layout = HasDataLayout(file.type);
  const bool data_header = HasDataHeader(file);
  if (data_header) {
    if (header_bytes.size() < header::kDataHeaderEndsAt) ThrowDamaged(table, messages::kHeaderCut);
    file.update_time = GetU32LE(h + header::kUpdateTimeAt);
    file.code_page = GetU16LE(h + header::kCodePageAt);
    file.data_change_count = h[header::kDataChangeCountAt];
  }
  HeaderCursor cursor(header_bytes, data_header ? header::kDataHeaderEndsAt : header::kCommonHeaderEndsAt,
                      table);
  for (std::size_t i = 0; i < field_count; ++i) {
    const std::uint8_t* pair = cursor.Take(2);
    // The name stays empty for now; the names come later in the header, and only in files with the
    // data layout.
    StoredField f{"", static_cast<StoredType>(pair[0]), pair[1]};
    if (!IsValidField(f))
      ThrowDamaged(table, base::WithName(messages::kImpossibleColumn, std::to_string(i + 1)));
    file.fields.push_back(f);
  }
  const std::size_t widths = RecordSize(file.fields);
  // An index tree's records carry a trailer that the field list does not mention, so it is added
  // before comparing. ReadIndexEntries depends on this match when it subtracts the trailer from
  // the record size.
  if (widths + (data_layout ? 0 : kIndexTrailerSize) != file.record_size) {
    ThrowDamaged(table, messages::kRecordSizeMismatch);
  }
  // The pointers mean nothing outside the program that wrote them, but they have to be stepped
  // over to reach the table name.
  cursor.Take(4);                                 // run-time pointer to the table name
  if (data_layout) cursor.Take(4 * field_count);  // run-time pointers to the field names
  // The width of the name field depends on the file version, and a wrong width would shift
  // everything read after it.
  const std::size_t name_length = TableNameLength(file.file_version);
  file.table_name = FixedText(cursor.Take(name_length), name_length);
  if (!data_layout) return;
  for (auto& f : file.fields) f.name = cursor.CString();

  // Level 4 and up: field numbers, then the sort order's name, within the
  // part of the header the file says it uses.
  const std::size_t used = GetU16LE(h + header::kHeaderBytesInUseAt);
  // Each number takes two bytes, so three fields need six bytes before the end of the used part.
  // If they do not fit, the field numbers, sort order name and index name all stay empty, and
  // readers of `field_numbers` must check its size.
  if (!data_header || cursor.At() + 2 * field_count > used) return;
  for (std::size_t i = 0; i < field_count; ++i) file.field_numbers.push_back(GetU16LE(cursor.Take(2)));
  if (cursor.At() < used) file.sort_order_name = cursor.CString();
  const std::size_t index_name_at = GetU16LE(h + header::kIndexNameOffsetAt);
  if (index_name_at != 0) {
    // The stored offset counts from the start of the data header, not of the file, hence the
    // addition; zero means no index name. A separate cursor is used because the name may lie
    // anywhere in the header, and an offset beyond the header is refused by it.
    HeaderCursor name(header_bytes, index_name_at + header::kDataHeaderAt, table);
    file.index_name = name.CString();
  }
}

void ReadBlocks(ParsedFile& file, std::string_view bytes, const std::string& table) {
  // The header's count, as far as the file can hold it: no more is taken
  // on the word of a damaged header.
  file.records.reserve(
      std::min<std::size_t>(std::size_t{file.record_count} * file.record_size, bytes.size()));
  WalkBlockChain(
      file, bytes.size(), table,
      [bytes](std::size_t at) { return reinterpret_cast<const std::uint8_t*>(bytes.data()) + at; },
      [&file](std::string_view records) { file.records.append(records); });
  // With 10 records of 20 bytes declared and 12 found, the first 200 bytes stay in `records` and
  // the other 40 move to `unlisted_records`. WalkBlockChain lets such a surplus through only for
  // table files. The surplus is copied out before the resize cuts it off.
  const std::size_t listed = std::size_t{file.record_count} * file.record_size;
  if (file.records.size() > listed) {
    file.unlisted_records = file.records.substr(listed);
    file.records.resize(listed);
  }
}

}  // namespace

// Needs only the beginning of the file, as long as that holds the whole header; the blocks are not
// looked at. `start` may therefore be shorter than `file_size`.
ParsedFile ReadParadoxHeader(std::string_view start, std::uint64_t file_size, const std::string& table) {
  if (start.size() < header::kCommonHeaderEndsAt) ThrowDamaged(table, messages::kFileTooShort);
  ParsedFile file;
  ReadCommonHeader(file, reinterpret_cast<const std::uint8_t*>(start.data()),
                   static_cast<std::size_t>(std::min<std::uint64_t>(file_size, start.size())), table);
  const std::string_view header_bytes = start.substr(0, file.header_size);
  // The password check comes before the field list, so a protected table is reported as such even
  // if its field list would be refused too.
  RefusePasswordProtected(file, header_bytes, table);
  ReadFieldList(file, header_bytes, table);
  return file;
}

// Only the block's own header has to lie within the file here, because the last block may be
// shorter than the block size. RecordsInBlock checks the records once their number is known.
std::size_t BlockOffset(const ParsedFile& file, std::uint16_t number, std::uint64_t file_size,
                        const std::string& table) {
  if (number == 0 || number > file.file_blocks)
    ThrowDamaged(table, base::WithName(messages::kBrokenBlockChain, std::to_string(number)));
  const std::size_t at = BlockStart(file, number);
  if (at + kBlockHeaderSize > file_size)
    ThrowDamaged(table, base::WithName(messages::kBlockCut, std::to_string(number)));
  return at;
}

// The number must already have passed BlockOffset, since BlockStart does not check it. What has to
// fit in the file is the declared records, not the full block.
std::size_t RecordsInBlock(const ParsedFile& file, std::uint16_t number, const std::uint8_t* block,
                           std::uint64_t file_size, const std::string& table) {
  const std::optional<std::size_t> declared = DeclaredRecordCount(file, block);
  if (!declared) ThrowDamaged(table, base::WithName(messages::kImpossibleBlockSize, std::to_string(number)));
  const std::size_t count = *declared;
  if (BlockStart(file, number) + kBlockHeaderSize + count * file.record_size > file_size) {
    ThrowDamaged(table, base::WithName(messages::kBlockCut, std::to_string(number)));
  }
  return count;
}

// Zero marks the end of the chain.
std::uint16_t NextBlock(const std::uint8_t* block) { return GetU16LE(block + block_header::kNextAt); }

// Blocks are numbered from 1: with a 2048-byte header and 4096-byte blocks, block 3 starts at 2048
// + 2 * 4096 = 10240. Number 0 would wrap around, so callers have to rule it out.
std::size_t BlockStart(const ParsedFile& file, std::uint16_t number) {
  return file.header_size + (number - std::size_t{1}) * file.block_size;
}

std::optional<std::size_t> DeclaredRecordCount(const ParsedFile& file, const std::uint8_t* block) {
  // The block stores the size of its records beyond the first, as a signed number. With 50-byte
  // records, 100 means 150 bytes in use and three records, while -50 means an empty block. Reading
  // it as unsigned would turn an empty block into an impossible one.
  const auto add_size = static_cast<std::int16_t>(GetU16LE(block + block_header::kAddedSizeAt));
  const long long used = add_size + static_cast<long long>(file.record_size);
  if (used < 0 || used % static_cast<long long>(file.record_size) != 0 ||
      static_cast<std::size_t>(used) / file.record_size > RecordsPerBlock(file.record_size, file.block_size))
    return std::nullopt;
  return static_cast<std::size_t>(used) / file.record_size;
}

ParsedFile ReadParadoxFile(std::string_view bytes, const std::string& table) {
  ParsedFile file = ReadParadoxHeader(bytes, bytes.size(), table);
  ReadBlocks(file, bytes, table);
  return file;
}

// Checks each block before its records are handed on, and appends it to `file.blocks`, so a second
// walk over the same ParsedFile would list the blocks twice. The total returned can exceed the
// declared count for a table file.
std::size_t WalkBlockChain(ParsedFile& file, std::uint64_t file_size, const std::string& table,
                           const std::function<const std::uint8_t*(std::size_t at)>& block_at,
                           const std::function<void(std::string_view records)>& records) {
  std::vector<bool> seen(std::size_t{file.file_blocks} + 1);
  std::size_t total = 0;
  for (std::uint16_t number = file.first_block; number != 0;) {
    // Has to come before the lookup in `seen`, because it guarantees that the number is within the
    // vector.
    const std::size_t at = BlockOffset(file, number, file_size, table);
    // A block met twice means that the chain loops; stopping here bounds the walk by the number of
    // blocks in the file.
    if (seen[number])
      ThrowDamaged(table, base::WithName(messages::kBrokenBlockChain, std::to_string(number)));
    seen[number] = true;
    // The pointer must stay valid through the `records` callback, because the next block's number
    // is read from it afterwards.
    const std::uint8_t* block = block_at(at);
    const std::size_t count = RecordsInBlock(file, number, block, file_size, table);
    total += count;
    if (total > file.record_count && !IsTableFile(file.type))
      ThrowDamaged(table, messages::kMoreRecordsThanDeclared);
    records(
        std::string_view(reinterpret_cast<const char*>(block) + kBlockHeaderSize, count * file.record_size));
    file.blocks.push_back({number, count});
    number = NextBlock(block);
  }
  // Too few records are refused for every file type, unlike too many.
  if (total < file.record_count) {
    ThrowDamaged(table, base::WithNames(messages::kRecordCountMismatch,
                                        {std::to_string(file.record_count), std::to_string(total)}));
  }
  return total;
}

std::vector<IndexEntry> ReadIndexEntries(const ParsedFile& tree, const std::string& table) {
  if (HasDataLayout(tree.type)) ThrowDamaged(table, messages::kNotAnIndex);
  const std::size_t key_size = tree.record_size - kIndexTrailerSize;
  // Entries by the block that holds them, in chain order.
  std::map<std::uint16_t, std::pair<std::size_t, std::size_t>> entries_of_block;  // first, count
  std::vector<IndexEntry> entries;
  // Runs on across blocks, because the records of all blocks lie end to end in chain order.
  std::size_t next = 0;
  for (const auto& block : tree.blocks) {
    entries_of_block[block.number] = {next, block.records};
    for (std::size_t i = 0; i < block.records; ++i, ++next) {
      const auto* rec = reinterpret_cast<const std::uint8_t*>(tree.records.data()) + next * tree.record_size;
      IndexEntry e;
      e.key.assign(reinterpret_cast<const char*>(rec), key_size);
      e.child_block =
          static_cast<std::uint16_t>(GetSortableInt(rec + key_size + index_entry::kChildBlockAt, 2));
      e.count = static_cast<std::uint16_t>(GetSortableInt(rec + key_size + index_entry::kCountAt, 2));
      e.own_block = block.number;
      // Zero stands for "not reached yet"; the walk below sets the real level, which is at least
      // 1.
      e.level = 0;
      entries.push_back(std::move(e));
    }
  }
  if (entries.empty()) return entries;
  if (tree.index_levels == 0) ThrowDamaged(table, messages::kIndexWithoutLevels);

  // Levels by walking down from the root; every entry must be reached once.
  std::vector<std::pair<std::uint16_t, int>> pending{{tree.index_root, tree.index_levels}};
  std::size_t reached = 0;
  while (!pending.empty()) {
    auto [block, level] = pending.back();
    pending.pop_back();
    auto it = entries_of_block.find(block);
    if (it == entries_of_block.end()) ThrowDamaged(table, messages::kIndexPointsNowhere);
    for (std::size_t i = it->second.first; i < it->second.first + it->second.second; ++i) {
      // A level already set means that two paths lead to this entry. Together with the count after
      // the loop, this proves that each entry is reached exactly once.
      if (entries[i].level != 0) ThrowDamaged(table, messages::kIndexPointsTwice);
      entries[i].level = level;
      ++reached;
      if (level > 1) pending.push_back({entries[i].child_block, level - 1});
    }
  }
  if (reached != entries.size()) ThrowDamaged(table, messages::kIndexEntriesOutsideTree);
  return entries;
}

}  // namespace travesa::paradox::format
