// A table's rows streamed from its files: the chain of .DB blocks is
// checked first from the block headers alone, then read a block at a time.
#include <algorithm>
#include <fstream>
#include <optional>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "paradox/blob_file.h"
#include "paradox/field_codec.h"
#include "paradox/messages.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "paradox/secondary_index.h"
#include "paradox/table_image.h"
#include "paradox/table_name.h"
#include "paradox/validity_file.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

// One step of the chain with the record count taken from its header, kept so that ReadBlock need
// not read the header again.
struct ChainBlock {
  std::uint16_t number = 0;
  std::size_t records = 0;
};

}  // namespace

// The state of one pass: the constructor fills the definition, offsets and chain, then Next moves
// the counters, which only go forward, so an object gives its rows once.
struct TableRows::Impl {
  fs::path db_path;
  std::ifstream db;
  std::uint64_t db_size = 0;
  format::ParsedFile file;  // the header
  TableImage image;         // the definition, without records
  // Where each stored field starts in a record: widths 10, 4 and 8 give 0, 10 and 14.
  std::vector<std::size_t> offsets;
  std::vector<ChainBlock> chain;
  std::optional<format::BlobFileOnDisk> blob_file;
  std::string block;  // the records of the block being read
  std::size_t next_block = 0;
  // Both counts start at 0, and their being equal is what makes Next load the first block.
  std::size_t in_block = 0;       // records of `block` already handed out
  std::size_t block_records = 0;  // records of `block`
  std::size_t handed = 0;

  // Returns exactly n bytes or throws: a read cut short by the end of the file fails the stream,
  // so no caller sees a partly filled buffer.
  std::string Read(std::uint64_t at, std::size_t n) {
    std::string bytes(n, '\0');
    // A failure left from an earlier read would make this seek fail too.
    db.clear();
    if (!db.seekg(static_cast<std::streamoff>(at)) || !db.read(bytes.data(), static_cast<std::streamsize>(n)))
      throw Error(base::WithNames(messages::kCannotReadTableFile,
                                  {base::PathUtf8(db_path.filename()), base::PathUtf8(db_path)}));
    return bytes;
  }

  // Expects whole records and stops at the first value found; `offsets` must be filled before this
  // runs.
  bool BlobValuesIn(std::string_view records) const {
    for (std::size_t at = 0; at < records.size(); at += image.record_size) {
      const auto* record = reinterpret_cast<const std::uint8_t*>(records.data()) + at;
      for (std::size_t f = 0; f < image.stored_fields.size(); ++f) {
        if (IsBlobField(image.stored_fields[f]) &&
            format::StoredInBlobFile(image.stored_fields[f], record + offsets[f]))
          return true;
      }
    }
    return false;
  }

  // Follows the chain as reading the whole file does, checking each block;
  // when `scan_blobs`, also reads the records to tell whether one has a
  // value in the .MB.
  bool WalkChain(bool scan_blobs) {
    const std::string& name = image.file_name;
    std::vector<bool> seen(format::kMaxBlocks + 1, false);
    std::size_t total = 0;
    bool blob_values = false;
    for (std::uint16_t number = file.first_block; number != 0;) {
      // Block number 0 ends the chain. One that goes 1, 3, 1 would never get there, so the second
      // 1 is refused.
      if (seen[number])
        throw DamagedFile(
            base::WithNames(messages::kDamagedTableFile,
                            {name, base::WithName(messages::kBrokenBlockChain, std::to_string(number))}));
      seen[number] = true;
      const std::size_t at = format::BlockOffset(file, number, db_size, name);
      const std::string head = Read(at, format::kBlockHeaderSize);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.data());
      const std::size_t count = format::RecordsInBlock(file, number, bytes, db_size, name);
      // One such value settles the answer; from then on the walk reads only block headers.
      if (scan_blobs && !blob_values)
        blob_values = BlobValuesIn(Read(at + format::kBlockHeaderSize, count * file.record_size));
      chain.push_back({number, count});
      total += count;
      number = format::NextBlock(bytes);
    }
    // Next trusts the header's count, so blocks holding fewer records would send it past the end
    // of the chain.
    if (total < file.record_count) {
      throw DamagedFile(base::WithNames(
          messages::kDamagedTableFile,
          {name, base::WithNames(messages::kRecordCountMismatch,
                                 {std::to_string(file.record_count), std::to_string(total)})}));
    }
    // More is accepted: with 100 counted and 103 found, Next stops after 100 and the last 3 in
    // chain order are only noted.
    if (total > file.record_count) {
      image.notes.push_back(base::WithNames(
          messages::kUnlistedRecords, {name, std::to_string(file.record_count), std::to_string(total)}));
    }
    return blob_values;
  }

  // Needs an entry left in the chain, which WalkChain's check of the total ensures. It overwrites
  // `block`, so pointers into the former one end here.
  void ReadBlock() {
    const ChainBlock& next = chain[next_block++];
    const std::size_t at = format::BlockOffset(file, next.number, db_size, image.file_name);
    block = Read(at + format::kBlockHeaderSize, next.records * image.record_size);
    block_records = next.records;
    in_block = 0;
  }
};

// The whole chain is walked here, so a broken one is reported before any row is handed out. The
// header, image and offsets must come first, as the walk uses them.
TableRows::TableRows(const Database& database, const std::string& name) : impl_(std::make_unique<Impl>()) {
  CheckTableName(name);
  const auto path = FindTableFile(database.Folder(), name);
  if (!path)
    throw TableNotFound(base::WithNames(messages::kTableNotFound, {name, base::PathUtf8(database.Folder())}));
  Impl& t = *impl_;
  const std::string file_name = base::PathUtf8(path->filename());
  t.db_path = *path;
  // With an error code, file_size does not throw, so a failed size and a failed open give the same
  // message below.
  std::error_code error;
  t.db_size = fs::file_size(*path, error);
  t.db.open(*path, std::ios::binary);
  if (error || !t.db)
    throw Error(base::WithNames(messages::kCannotOpenTableFile, {file_name, base::PathUtf8(*path)}));
  // A file shorter than the largest header is read whole; the true size is passed on separately.
  const std::string start =
      t.Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(t.db_size, format::kLargestHeaderRead)));
  t.file = format::ReadParadoxHeader(start, t.db_size, file_name);
  t.image = TableImageFromFile(t.file, file_name);
  std::size_t offset = 0;
  for (const auto& f : t.image.stored_fields) {
    t.offsets.push_back(offset);
    offset += format::StoredWidth(f);
  }
  // As opening the table does: the .MB of the family, if its columns can
  // have one; without it, a value kept there reads as missing, and is noted.
  const auto is_mb = [](const std::string& extension) { return extension == "MB"; };
  const bool blob_fields =
      std::any_of(t.image.stored_fields.begin(), t.image.stored_fields.end(), IsBlobField);
  const std::vector<fs::path> family = FamilyFiles(path->parent_path(), file_name);
  const auto blob_files = blob_fields ? FilesWhere(family, is_mb) : std::vector<fs::path>();
  // The walk is needed in either case, as it fills the chain; records are scanned only when there
  // are blob columns and no .MB.
  if (t.WalkChain(blob_fields && blob_files.empty())) {
    t.image.kept.blob_file_missing = true;
    t.image.notes.push_back(
        base::WithNames(messages::kBlobFileMissing, {t.image.Stem() + ".MB", t.image.file_name}));
  }
  // Should several files match, the last is used.
  if (!blob_files.empty()) t.blob_file.emplace(blob_files.back(), file_name);
  if (t.image.Keyed()) {
    SecondaryIndexReading reading = ReadSecondaryIndexDefs(family, t.image, IndexFileReading::kHeaderOnly);
    for (auto& index : reading.indexes) t.image.indexes.push_back(std::move(index));
    for (auto& note : reading.notes) t.image.notes.push_back(std::move(note));
  }
  // An Error from here or from the index reading above fails the constructor, whereas a repair
  // catches it and goes on.
  ReadValidityFile(family, t.image);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TableRows::~TableRows() = default;

const std::string& TableRows::Name() const { return impl_->image.file_name; }
const std::vector<FieldDef>& TableRows::Fields() const { return impl_->image.fields; }
const std::vector<IndexDef>& TableRows::Indexes() const { return impl_->image.indexes; }
int TableRows::CodePage() const { return impl_->image.layout.code_page; }
const std::vector<std::string>& TableRows::Notes() const { return impl_->image.notes; }
// The header's count, not the chain's total, and so the number of rows Next gives.
std::size_t TableRows::RecordCount() const { return impl_->image.record_count; }

// Replaces the contents of `row` with one value per stored field, in column order; at the end it
// returns false and leaves `row` as it was.
bool TableRows::Next(Row& row) {
  Impl& t = *impl_;
  // Must come before the loop, since after the last row there may be no block left to load. The
  // loop also passes over blocks with 0 records.
  if (t.handed == t.image.record_count) return false;
  while (t.in_block == t.block_records) t.ReadBlock();
  const auto* record =
      reinterpret_cast<const std::uint8_t*>(t.block.data()) + t.in_block * t.image.record_size;
  // An empty source for a table with no .MB open, so that values held in the record itself still
  // decode. The reference below binds to either source without a copy.
  const format::BlobBytes no_blob_file({});
  const format::BlobSource& blobs =
      t.blob_file ? static_cast<const format::BlobSource&>(*t.blob_file) : no_blob_file;
  row.clear();
  for (std::size_t i = 0; i < t.image.stored_fields.size(); ++i) {
    const format::StoredField& field = t.image.stored_fields[i];
    const std::uint8_t* bytes = record + t.offsets[i];
    // Decided value by value: without the .MB, a blob column still gives those values that lie
    // wholly in the record.
    const bool missing =
        t.image.kept.blob_file_missing && IsBlobField(field) && format::StoredInBlobFile(field, bytes);
    row.push_back(missing ? Value{} : DecodeValue(field, bytes, blobs, t.image.file_name));
  }
  // Counted only once all fields are decoded; if one throws, the next call meets the same record
  // again.
  ++t.in_block;
  ++t.handed;
  return true;
}

}  // namespace travesa::paradox
