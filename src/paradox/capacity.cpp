#include "paradox/capacity.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "paradox/field_codec.h"
#include "paradox/file_format.h"
#include "paradox/index_tree_shape.h"

namespace travesa::paradox {
namespace format {

namespace {

// Whether the index tree over `records` records, `per_block` to a data
// block, builds within the format's counts and an index file's blocks.
bool IndexTreeHolds(std::size_t records, std::size_t per_block, std::size_t fill) {
  std::vector<std::size_t> leaf_counts;
  for (std::size_t first = 0; first < records; first += per_block)
    leaf_counts.push_back(std::min(per_block, records - first));
  const IndexTreeShape shape = ShapeIndexTree(std::move(leaf_counts), fill);
  return shape.fits && shape.BlockCount() <= kMaxBlocks;
}

// A data file of `record_size`-byte records, with an index tree on their
// leading `key_size` bytes when that is not 0.
struct FileLayout {
  std::size_t record_size = 0;
  std::size_t key_size = 0;
};

std::size_t RecordsPerDataBlock(const FileLayout& file) {
  if (file.record_size == 0 || file.record_size > kBlockSize - kBlockHeaderSize) return 0;
  return RecordsPerBlock(file.record_size);
}

// The entries an index block is filled with (one short of what it holds),
// or 0 when fewer than three fit, which makes no tree.
std::size_t IndexFill(const FileLayout& file) {
  const std::size_t entries_per_block = RecordsPerBlock(file.key_size + kIndexTrailerSize);
  return entries_per_block < 3 ? 0 : entries_per_block - 1;
}

bool Holds(const FileLayout& file, std::size_t records) {
  if (records == 0) return true;
  const std::size_t per_block = RecordsPerDataBlock(file);
  if (per_block == 0 || records > kMaxBlocks * per_block) return false;
  if (file.key_size == 0) return true;
  const std::size_t fill = IndexFill(file);
  return fill != 0 && IndexTreeHolds(records, per_block, fill);
}

}  // namespace

std::size_t MaxRecordCount(std::size_t record_size, std::size_t key_size) {
  const FileLayout file{record_size, key_size};
  const std::size_t data_limit = kMaxBlocks * RecordsPerDataBlock(file);
  if (data_limit == 0 || key_size == 0) return data_limit;
  if (IndexFill(file) == 0) return 0;
  if (Holds(file, data_limit)) return data_limit;
  // More records never make a tree that did not build fit again, so the
  // largest count that builds is found by halving.
  std::size_t holds = 0;
  std::size_t fails = data_limit;
  while (fails - holds > 1) {
    const std::size_t mid = holds + (fails - holds) / 2;
    (Holds(file, mid) ? holds : fails) = mid;
  }
  return holds;
}

}  // namespace format

namespace {

std::size_t FieldWidth(const Table& table, const std::string& name) {
  for (const FieldDef& field : table.Fields())
    if (base::EqualsIgnoringAsciiCase(field.name, name))
      return format::StoredWidth(ToStoredField(field, table.Name()));
  return 0;
}

std::size_t WidthOf(const Table& table, const std::vector<std::string>& names) {
  std::size_t width = 0;
  for (const std::string& name : names) width += FieldWidth(table, name);
  return width;
}

// The bytes a secondary index's record adds after its own columns: the
// block number of the record it stands for.
constexpr std::size_t kBlockNumberSize = 2;

// The data file with its primary index, then a keyed file per secondary
// index: of its columns and the primary key, its tree on both, and the
// block number of the record it stands for.
std::vector<format::FileLayout> FilesOf(const Table& table) {
  std::size_t record_size = 0;
  for (const FieldDef& field : table.Fields()) record_size += FieldWidth(table, field.name);
  std::size_t key_size = 0;
  for (const IndexDef& index : table.Indexes())
    if (index.primary) key_size = WidthOf(table, index.fields);
  std::vector<format::FileLayout> files{{record_size, key_size}};
  for (const IndexDef& index : table.Indexes()) {
    if (index.primary) continue;
    const std::size_t index_key = WidthOf(table, index.fields) + key_size;
    files.push_back({index_key + kBlockNumberSize, index_key});
  }
  return files;
}

}  // namespace

std::size_t RecordCapacity(const Table& table) {
  std::size_t capacity = std::numeric_limits<std::size_t>::max();
  for (const format::FileLayout& file : FilesOf(table))
    capacity = std::min(capacity, format::MaxRecordCount(file.record_size, file.key_size));
  return capacity;
}

bool HasRoomFor(const Table& table, std::size_t rows) {
  const std::size_t records = table.RecordCount() + rows;
  const std::vector<format::FileLayout> files = FilesOf(table);
  return std::all_of(files.begin(), files.end(),
                     [&](const format::FileLayout& file) { return format::Holds(file, records); });
}

}  // namespace travesa::paradox
