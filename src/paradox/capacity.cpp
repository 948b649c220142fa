#include "paradox/capacity.h"

#include <algorithm>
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

}  // namespace

std::size_t MaxRecordCount(std::size_t record_size, std::size_t key_size) {
  if (record_size == 0 || record_size > kBlockSize - kBlockHeaderSize) return 0;
  const std::size_t per_block = RecordsPerBlock(record_size);
  const std::size_t data_limit = kMaxBlocks * per_block;
  if (key_size == 0) return data_limit;
  // Index blocks are filled to one short of what they hold.
  const std::size_t entries_per_block = RecordsPerBlock(key_size + kIndexTrailerSize);
  if (entries_per_block < 3) return 0;
  const std::size_t fill = entries_per_block - 1;
  if (IndexTreeHolds(data_limit, per_block, fill)) return data_limit;
  // More records never make a tree that did not build fit again, so the
  // largest count that builds is found by halving.
  std::size_t holds = 0;
  std::size_t fails = data_limit;
  while (fails - holds > 1) {
    const std::size_t mid = holds + (fails - holds) / 2;
    (IndexTreeHolds(mid, per_block, fill) ? holds : fails) = mid;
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

}  // namespace

std::size_t RecordCapacity(const Table& table) {
  std::size_t record_size = 0;
  for (const FieldDef& field : table.Fields()) record_size += FieldWidth(table, field.name);
  std::size_t key_size = 0;
  for (const IndexDef& index : table.Indexes())
    if (index.primary) key_size = WidthOf(table, index.fields);
  std::size_t capacity = format::MaxRecordCount(record_size, key_size);
  // A secondary index is a keyed file of its columns, the primary key and
  // the block number, its tree on all but the block number.
  for (const IndexDef& index : table.Indexes()) {
    if (index.primary) continue;
    const std::size_t index_key = WidthOf(table, index.fields) + key_size;
    capacity = std::min(capacity, format::MaxRecordCount(index_key + kBlockNumberSize, index_key));
  }
  return capacity;
}

}  // namespace travesa::paradox
