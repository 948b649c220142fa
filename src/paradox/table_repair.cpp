#include "paradox/table_repair.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "paradox/family_files.h"
#include "paradox/field_codec.h"
#include "paradox/header_offsets.h"
#include "paradox/memory_table.h"
#include "paradox/messages.h"
#include "paradox/paradox_file.h"
#include "paradox/secondary_index.h"
#include "paradox/table_family.h"
#include "paradox/table_image.h"
#include "paradox/validity_file.h"

namespace travesa::paradox {

namespace {

namespace fs = std::filesystem;
using format::StoredType;

// Days of 31 December 9999, the last a date field of the engine holds.
constexpr std::int32_t kLastDay = 3652059;

bool AllZero(std::string_view bytes) { return bytes.find_first_not_of('\0') == std::string_view::npos; }

// Whether a field's bytes are a value some writer stores: text padded with
// zeros after its end, a logical byte, a date within the calendar; any
// other type is checked by reading it, a blob through the .MB.
bool PlausibleValue(const format::StoredField& field, std::string_view bytes, std::string_view blob_file) {
  if (AllZero(bytes)) return true;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  switch (field.type) {
    case StoredType::kAlpha: {
      const std::size_t end = bytes.find('\0');
      return end == std::string_view::npos || AllZero(bytes.substr(end));
    }
    case StoredType::kLogical:
      return p[0] == 0x80 || p[0] == 0x81;
    case StoredType::kDate: {
      const auto days = static_cast<std::int32_t>((p[0] ^ 0x80u) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
      return days >= 1 && days <= kLastDay;
    }
    default:
      break;
  }
  try {
    DecodeValue(field, p, blob_file);
    return true;
  } catch (const Error&) {
    return false;
  }
}

bool PlausibleRecord(const format::ParsedFile& file, std::string_view record, std::string_view blob_file) {
  std::size_t at = 0;
  for (const auto& field : file.fields) {
    const std::size_t width = format::StoredWidth(field);
    if (!PlausibleValue(field, record.substr(at, width), blob_file)) return false;
    at += width;
  }
  return true;
}

// The records of every block of the .DB that is still whole, in chain
// order, then those of the blocks the chain no longer reaches when it
// breaks; each record that fails its field checks or repeats a key left
// out and said where.
void ReadIntactBlocks(format::ParsedFile& file, std::string_view bytes, std::string_view blob_file,
                      TableRepair& repair) {
  const std::size_t in_file = bytes.size() <= file.header_size
                                  ? 0
                                  : (bytes.size() - file.header_size + file.block_size - 1) / file.block_size;
  const std::size_t numbered = std::min<std::size_t>(file.file_blocks, in_file);
  std::vector<std::uint16_t> order;
  std::set<std::uint16_t> seen;
  bool chain_whole = false;
  for (std::uint16_t n = file.first_block; !chain_whole;) {
    if (n == 0) {
      chain_whole = true;
      break;
    }
    if (n > numbered || !seen.insert(n).second) break;
    order.push_back(n);
    const std::size_t at = format::BlockStart(file, n);
    if (at + format::kBlockHeaderSize > bytes.size()) break;
    n = format::NextBlock(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
  }
  if (!chain_whole)
    for (std::uint16_t n = 1; n <= numbered; ++n)
      if (seen.insert(n).second) order.push_back(n);

  std::set<std::string> keys;
  std::size_t key_size = 0;
  for (std::size_t f = 0; f < file.key_field_count && f < file.fields.size(); ++f)
    key_size += format::StoredWidth(file.fields[f]);
  std::size_t kept = 0;
  for (const std::uint16_t n : order) {
    const std::size_t at = format::BlockStart(file, n);
    const std::string number = std::to_string(n);
    if (at + format::kBlockHeaderSize > bytes.size()) {
      repair.lost_where.push_back(base::WithName(messages::kRepairBlockCut, number));
      continue;
    }
    const std::optional<std::size_t> declared =
        format::DeclaredRecordCount(file, reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
    if (!declared) {
      repair.lost_where.push_back(base::WithName(messages::kRepairBlockDamaged, number));
      continue;
    }
    const std::size_t count = *declared;
    const std::size_t first = at + format::kBlockHeaderSize;
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t record_at = first + r * file.record_size;
      if (record_at + file.record_size > bytes.size()) {
        repair.lost_where.push_back(base::WithName(messages::kRepairBlockCut, number));
        break;
      }
      const std::string_view record = bytes.substr(record_at, file.record_size);
      if (!PlausibleRecord(file, record, blob_file)) {
        repair.lost_where.push_back(
            base::WithNames(messages::kRepairRecordRejected, {std::to_string(r + 1), number}));
        continue;
      }
      if (key_size > 0 && !keys.insert(std::string(record.substr(0, key_size))).second) {
        repair.lost_where.push_back(
            base::WithNames(messages::kRepairRepeatedKey, {std::to_string(r + 1), number}));
        continue;
      }
      file.records.append(record);
      ++kept;
    }
  }
  file.record_count = static_cast<std::uint32_t>(kept);
}

// The image of a table that does not open: its header, its intact
// blocks' records, and what its other files still say.
TableImage SalvageImage(const fs::path& folder, const std::string& file_name, TableRepair& repair) {
  const fs::path db_path = folder / base::Utf8Path(file_name);
  const std::string bytes = ReadTableFile(db_path);
  format::ParsedFile file = format::ReadParadoxHeader(bytes, bytes.size(), file_name);
  const std::uint32_t declared = file.record_count;
  const std::vector<fs::path> family = FamilyFiles(folder, file_name);
  KeptFamily kept;
  const auto is_mb = [](const std::string& extension) { return extension == "MB"; };
  for (const auto& path : FilesWhere(family, is_mb)) {
    kept.blob_file_name = base::PathUtf8(path.filename());
    kept.blob_file = std::make_shared<const std::string>(ReadFamilyFile(path, file_name));
  }
  ReadIntactBlocks(file, bytes, kept.blob_file ? std::string_view(*kept.blob_file) : std::string_view(),
                   repair);
  TableImage image = TableImageFromFile(file, file_name);
  image.kept.blob_file_name = kept.blob_file_name;
  image.kept.blob_file = kept.blob_file;
  repair.records_lost = declared > file.record_count ? declared - file.record_count : 0;
  if (image.Keyed()) {
    try {
      for (auto& index : ReadSecondaryIndexDefs(family, image).indexes)
        image.indexes.push_back(std::move(index));
    } catch (const Error&) {
      // The definitions are lost with their files; the table keeps its data.
    }
  }
  try {
    ReadValidityFile(family, image);
  } catch (const Error&) {
    // Its checks are lost; the records stand without them.
  }
  return image;
}

// The records of a file of the .DB layout, in byte order: an index holds
// the same records as the one built from the data whatever order its sort
// order gave them.
std::vector<std::string_view> SortedRecords(const format::ParsedFile& file) {
  std::vector<std::string_view> records;
  for (std::size_t at = 0; at + file.record_size <= file.records.size(); at += file.record_size)
    records.push_back(std::string_view(file.records).substr(at, file.record_size));
  std::sort(records.begin(), records.end());
  return records;
}

// Each secondary index of a keyed table against the one its data builds.
void CompareSecondaryIndexes(const fs::path& folder, const TableImage& image, TableRepair& repair) {
  if (!image.Keyed()) return;  // the engine does not maintain these
  const MemoryTable table(folder, image, /*read_only=*/true, [](MemoryTable*) {});
  const std::vector<fs::path> on_disk = FamilyFiles(folder, image.file_name);
  BuildSecondaryIndexFiles(table.Image(), [&](const BuiltFile& file) {
    const std::string extension = UpperExtension(base::Utf8Path(file.name));
    if (!extension.starts_with('X')) return;  // a .Y is the tree over its .X
    const FamilyFile built = Collected(file);
    const auto found = std::find_if(on_disk.begin(), on_disk.end(),
                                    [&](const fs::path& path) { return UpperExtension(path) == extension; });
    if (found == on_disk.end()) {
      repair.notes.push_back(
          base::WithNames(messages::kSecondaryIndexMissing, {built.name, image.file_name}));
      return;
    }
    bool same = false;
    try {
      const auto stored = format::ReadParadoxFile(ReadFamilyFile(*found, image.file_name), built.name);
      const auto expected = format::ReadParadoxFile(built.bytes, built.name);
      same = stored.record_size == expected.record_size && SortedRecords(stored) == SortedRecords(expected);
    } catch (const Error&) {
      // Unreadable: it disagrees as surely as one that reads otherwise.
    }
    if (!same)
      repair.notes.push_back(base::WithNames(messages::kSecondaryIndexDisagrees,
                                             {base::PathUtf8(found->filename()), image.file_name}));
  });
}

bool HasPrimaryIndexFile(const fs::path& folder, const std::string& file_name) {
  const auto is_px = [](const std::string& extension) { return extension == "PX"; };
  return !FamilyFilesWhere(folder, file_name, is_px).empty();
}

// Reads the family; the image is what a repair writes.
TableImage ReadForRepair(const fs::path& folder, const std::string& file_name, TableRepair& repair) {
  repair.table = file_name;
  TableImage image;
  try {
    // Whole as every job reads it: its blob values and no key twice too.
    Database tables;
    tables.Open(folder, /*read_only=*/true);
    CheckTable(tables, file_name);
    image = LoadTableFamily(folder / base::Utf8Path(file_name));
    repair.notes = image.notes;
    if (image.Keyed() && !HasPrimaryIndexFile(folder, file_name))
      repair.notes.push_back(
          base::WithNames(messages::kPrimaryIndexMissing, {image.Stem() + ".PX", file_name}));
    CompareSecondaryIndexes(folder, image, repair);
    repair.readable = true;
    repair.records_kept = image.record_count + image.kept.unlisted_records.size() / image.record_size;
    return image;
  } catch (const Error& error) {
    repair.damage.push_back(error.what());
  }
  try {
    image = SalvageImage(folder, file_name, repair);
    repair.readable = true;
    repair.records_kept = image.record_count;
  } catch (const Error& error) {
    if (repair.damage.back() != error.what()) repair.damage.push_back(error.what());
  }
  return image;
}

}  // namespace

TableRepair CheckTableFamily(const fs::path& folder, const std::string& file_name) {
  TableRepair repair;
  ReadForRepair(folder, file_name, repair);
  return repair;
}

TableRepair RepairTableFamily(const fs::path& folder, const std::string& file_name) {
  TableRepair repair;
  TableImage image = ReadForRepair(folder, file_name, repair);
  if (!repair.readable) return repair;
  // The records the header did not count are rows of the repaired table.
  image.records += image.kept.unlisted_records;
  image.record_count = image.records.size() / image.record_size;
  image.kept.unlisted_records.clear();
  image.notes.clear();
  MemoryTable table(folder, std::move(image), /*read_only=*/true, [](MemoryTable*) {});
  for (const std::string& name : WriteFamilyFiles(folder, table.Image())) {
    const std::string extension = UpperExtension(base::Utf8Path(name));
    if (extension == "PX" || extension.starts_with('X') || extension.starts_with('Y'))
      repair.indexes_rebuilt.push_back(name);
  }
  return repair;
}

}  // namespace travesa::paradox
