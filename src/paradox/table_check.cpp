// A table read whole for soundness alone: the update job reads every table
// of a database before it writes anything, and most tables are then never
// opened, so the rows, key set and row order an open builds would be thrown
// away. A keyed table in an order we compute is followed block by block
// (file_blocks.h), its records looked at as they pass; any other, or one
// whose keys do not rise, is read as an open reads it.

#include <algorithm>
#include <future>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "paradox/collation.h"
#include "paradox/field_codec.h"
#include "paradox/file_blocks.h"
#include "paradox/key_order.h"
#include "paradox/key_set.h"
#include "paradox/messages.h"
#include "paradox/paradox.h"
#include "paradox/secondary_index.h"
#include "paradox/table_family.h"
#include "paradox/table_name.h"
#include "paradox/validity_file.h"

namespace travesa::paradox {
namespace {

// Rows stored in strictly rising key order (as every table we write) hold
// no key twice; any other table's keys go through the set an open uses.
bool KeysRepeat(const TableImage& image) {
  const KeyOrder order(image.stored_fields, image.key_field_count,
                       CollationOf(image.layout.sort_order_name, image.layout.sort_order));
  const auto* records = reinterpret_cast<const std::uint8_t*>(image.records.data());
  if (order.CanOrder() && order.Rising(nullptr, records, image.record_count, image.record_size)) return false;
  KeySet keys;
  const auto key_of = [&](std::uint32_t slot) {
    return std::string_view(image.records).substr(slot * image.record_size, order.KeySize());
  };
  for (std::uint32_t s = 0; s < image.record_count; ++s) {
    if (!keys.Insert(s, key_of)) return true;
  }
  return false;
}

// Values of the types kept outside the record (memos, blobs) are read from
// the blob file, which a damaged pointer does not fit; the others cannot
// fail to read.
class KeptValues {
 public:
  explicit KeptValues(const TableImage& image) : image_(image) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < image.stored_fields.size(); ++i) {
      if (IsKeptAsStored(image.stored_fields[i].type)) fields_.push_back({i, offset});
      offset += format::StoredWidth(image.stored_fields[i]);
    }
    if (image.kept.blob_file) blob_file_ = *image.kept.blob_file;
  }

  bool Any() const { return !fields_.empty(); }
  void Read(const std::uint8_t* record) const {
    for (const auto& [field, offset] : fields_)
      DecodeValue(image_.stored_fields[field], record + offset, blob_file_, image_.file_name);
  }

 private:
  const TableImage& image_;
  std::vector<std::pair<std::size_t, std::size_t>> fields_;  // field, offset in the record
  std::string_view blob_file_;
};

TableShape CheckWholeTable(const std::filesystem::path& db_path) {
  TableImage image = LoadTableFamily(db_path);
  if (image.Keyed() && KeysRepeat(image)) {
    throw DamagedFile(base::WithName(messages::kRepeatedPrimaryKey, image.file_name));
  }
  const KeptValues kept(image);
  for (std::size_t r = 0; r < image.record_count; ++r)
    kept.Read(reinterpret_cast<const std::uint8_t*>(image.Record(r).data()));
  return {std::move(image.fields), std::move(image.indexes)};
}

// The checks of CheckWholeTable (LoadTableFamily's included) on a keyed
// table whose keys rise, block by block; none when the table must be read
// whole instead.
std::optional<TableShape> CheckTableByBlocks(const std::filesystem::path& db_path) {
  const std::string name = base::PathUtf8(db_path.filename());
  const std::string path_text = base::PathUtf8(db_path);
  FileBlocks blocks(db_path, name, base::WithNames(messages::kCannotOpenTableFile, {name, path_text}),
                    base::WithNames(messages::kCannotReadTableFile, {name, path_text}));
  TableImage image = TableImageFromFile(blocks.Header(), name);
  const Collation collation = CollationOf(image.layout.sort_order_name, image.layout.sort_order);
  // An unkeyed table keeps its index files as read, and a sort order we
  // cannot compute keeps the engine's row orders: both read the records.
  if (!image.Keyed() || !OrdersEveryText(collation)) return std::nullopt;
  const KeyOrder order(image.stored_fields, image.key_field_count, collation);
  if (!order.CanOrder()) return std::nullopt;
  // An index file may be nearly as big as its table: its blocks are
  // followed meanwhile on a thread of their own, as a flush builds them.
  const std::vector<std::filesystem::path> family = FamilyFiles(db_path.parent_path(), name);
  auto indexes = std::async(std::launch::async | std::launch::deferred, [&family, definition = image] {
    return ReadSecondaryIndexDefs(family, definition).indexes;
  });
  LoadBlobFile(family, image);
  const KeptValues kept(image);
  const std::size_t size = image.record_size;
  std::string last_key;  // the last record of the block before
  std::size_t looked_at = 0;
  bool rising = true;
  const std::size_t found = blocks.Walk([&](std::string_view records) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(records.data());
    const std::size_t count = std::min(records.size() / size, image.record_count - looked_at);
    const auto* before = looked_at > 0 ? reinterpret_cast<const std::uint8_t*>(last_key.data()) : nullptr;
    rising = rising && order.Rising(before, first, count, size);
    if (kept.Any())
      for (std::size_t i = 0; i < count; ++i) kept.Read(first + i * size);
    if (count > 0) last_key.assign(reinterpret_cast<const char*>(first + (count - 1) * size), size);
    looked_at += count;
  });
  if (!rising) return std::nullopt;
  CheckPrimaryIndex(family, found - image.record_count, image);
  for (auto& index : indexes.get()) image.indexes.push_back(std::move(index));
  ReadValidityFile(family, image);
  return TableShape{std::move(image.fields), std::move(image.indexes)};
}

}  // namespace

TableShape CheckTable(const Database& database, const std::string& name) {
  CheckTableName(name);
  const auto path = FindTableFile(database.Folder(), name);
  if (!path) {
    throw TableNotFound(base::WithNames(messages::kTableNotFound, {name, base::PathUtf8(database.Folder())}));
  }
  if (auto shape = CheckTableByBlocks(*path)) return std::move(*shape);
  return CheckWholeTable(*path);
}

}  // namespace travesa::paradox
