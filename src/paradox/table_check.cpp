// A table read whole for soundness alone: the update job reads every table
// of a database before it writes anything, and most tables are then never
// opened, so the key set and row order an open builds would be thrown away.

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "paradox/collation.h"
#include "paradox/field_codec.h"
#include "paradox/key_order.h"
#include "paradox/key_set.h"
#include "paradox/messages.h"
#include "paradox/paradox.h"
#include "paradox/table_family.h"
#include "paradox/table_name.h"

namespace travesa::paradox {
namespace {

// Rows stored in strictly rising key order (as every table we write) hold
// no key twice; any other table's keys go through the set an open uses.
bool KeysRepeat(const TableImage& image) {
  const KeyOrder order(image.stored_fields, image.key_field_count,
                       CollationOf(image.layout.sort_order_name, image.layout.sort_order));
  const auto* records = reinterpret_cast<const std::uint8_t*>(image.records.data());
  bool rising = order.CanOrder();
  for (std::size_t s = 1; rising && s < image.record_count; ++s) {
    rising = order.Less(records + (s - 1) * image.record_size, records + s * image.record_size);
  }
  if (rising) return false;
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
void ReadKeptValues(const TableImage& image) {
  std::vector<std::size_t> kept_fields, offsets;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < image.stored_fields.size(); ++i) {
    if (IsKeptAsStored(image.stored_fields[i].type)) {
      kept_fields.push_back(i);
      offsets.push_back(offset);
    }
    offset += format::StoredWidth(image.stored_fields[i]);
  }
  if (kept_fields.empty()) return;
  const std::string_view blob_file =
      image.kept.blob_file ? std::string_view(*image.kept.blob_file) : std::string_view();
  for (std::size_t r = 0; r < image.record_count; ++r) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(image.Record(r).data());
    for (std::size_t k = 0; k < kept_fields.size(); ++k) {
      DecodeValue(image.stored_fields[kept_fields[k]], record + offsets[k], blob_file, image.file_name);
    }
  }
}

}  // namespace

TableShape CheckTable(const Database& database, const std::string& name) {
  CheckTableName(name);
  const auto path = FindTableFile(database.Folder(), name);
  if (!path) {
    throw TableNotFound(base::WithNames(messages::kTableNotFound, {name, base::PathUtf8(database.Folder())}));
  }
  TableImage image = LoadTableFamily(*path);
  if (image.Keyed() && KeysRepeat(image)) {
    throw DamagedFile(base::WithName(messages::kRepeatedPrimaryKey, image.file_name));
  }
  ReadKeptValues(image);
  return {std::move(image.fields), std::move(image.indexes)};
}

}  // namespace travesa::paradox
