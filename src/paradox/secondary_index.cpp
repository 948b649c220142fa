/*
 * Plans, writes and reads back the secondary index files of a table, each index being a data file
 * of sorted records and a tree over its blocks. For writing, each index definition becomes a
 * layout with field positions and file extensions, which then drives the header, the records and
 * the tree. For reading, definitions are rebuilt from the file headers, strictly at first and then
 * more leniently for stale files. The row orders found in existing index files can be kept in the
 * image, where writing picks them up if the sort order cannot be computed whole. They have to be
 * there before the files are built.
 */
#include "paradox/secondary_index.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/ascii.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "paradox/byte_order.h"
#include "paradox/collation.h"
#include "paradox/family_files.h"
#include "paradox/file_blocks.h"
#include "paradox/index_order.h"
#include "paradox/messages.h"

namespace travesa::paradox {
namespace {

// The engine numbers its index files in upper-case hexadecimal: ".X0A" is
// field 10's, ".XGA" the eleventh composite index.
std::string Numbered(const char* prefix, std::size_t n, int digits) {
  // `digits` is a minimum width, filled with zeros: 10 gives "X0A" with two digits and "XGA" with
  // one, while 16 gives "XG10". The buffer has room for a two-letter prefix and the 16 digits of a
  // 64-bit number.
  char text[24];
  std::snprintf(text, sizeof text, "%s%0*zX", prefix, digits, n);
  return text;
}

// These bits go into the file header, where IndexDefOver tests them again; PlanSecondaryIndexes
// also uses them to see whether an index has any option at all.
std::uint8_t OptionBits(const IndexDef& index) {
  return static_cast<std::uint8_t>((index.case_insensitive ? kIndexCaseInsensitive : 0) |
                                   (index.descending ? kIndexDescending : 0) |
                                   (index.unique ? kIndexUnique : 0));
}

// The rows in the index's order: the engine's own while the table is in a
// sort order we cannot compute whole and its rows are as read, else ours.
std::vector<std::uint32_t> IndexOrder(const TableImage& image, const SecondaryIndexLayout& layout) {
  if (!OrdersEveryText(CollationOf(image.layout.sort_order_name, image.layout.sort_order))) {
    for (const KeptIndexOrder& kept : image.kept.index_orders) {
      // The kept order is a list of row positions, so one whose length differs from the row count
      // cannot be used. If none fits, the computed order below is the fallback.
      if (kept.index == layout.index.name && kept.order.size() == image.record_count) return kept.order;
    }
  }
  return SecondaryIndexOrder(image, layout.fields, layout.index.descending, layout.index.case_insensitive);
}

// The .X file of one index apart from its records: fields and header.
format::DataFile SecondaryIndexData(const TableImage& image, const SecondaryIndexLayout& layout,
                                    std::uint8_t write_sequence) {
  // A record holds the m indexed fields, then the table's k key fields, then the block number. For
  // an index on the fourth field of a table with two key fields, that is fields 4, 1, 2 and "Blk
  // Num", with a key field count of 3.
  const std::size_t m = layout.fields.size();
  const std::size_t k = image.key_field_count;
  format::DataFile file;
  file.layout = image.layout;
  file.write_sequence = write_sequence;
  file.type = layout.composite_file ? format::FileType::kSecondaryG : format::FileType::kSecondary;
  file.table_name = image.Stem() + "." + layout.data_extension;
  for (std::size_t f : layout.fields) file.fields.push_back(image.stored_fields[f]);
  for (std::size_t f = 0; f < k; ++f) file.fields.push_back(image.stored_fields[f]);
  file.fields.push_back(format::StoredField{"Blk Num", format::StoredType::kShort, 2});
  // "Blk Num" is not counted, and IndexDefFromFile relies on that: it expects exactly one field
  // more than this count and subtracts the table's key fields to get m.
  file.key_field_count = static_cast<std::uint16_t>(m + k);
  file.index_field_number = static_cast<std::uint8_t>(layout.fields[0] + 1);
  // The indexed fields carry their number in the table, counted from 1, with the descending flag
  // added as an extra bit.
  for (std::size_t f : layout.fields)
    file.field_numbers.push_back(
        static_cast<std::uint16_t>((f + 1) | (layout.index.descending ? format::kDescendingField : 0)));
  // The remaining fields are numbered by their place in the index record instead. In the example
  // of field 4 and two key fields, the whole list is 4, 2, 3, 4.
  for (std::size_t n = m + 1; n <= m + k + 1; ++n)
    file.field_numbers.push_back(static_cast<std::uint16_t>(n));
  // A file for a plain single field stores no name, as its index is named after the field.
  if (layout.composite_file) file.index_name = layout.index.name;
  file.index_flags = OptionBits(layout.index);
  file.counters = format::FamilyCounters{0xFF, image.counters.change_count1, image.counters.change_count2,
                                         image.counters.change_count1};
  file.data_change_count = 0;
  file.auto_increment = image.auto_increment;
  file.update_time = image.update_time;
  return file;
}

// Hands `writer` the .X records of one index in its order, each made from
// its row as it comes.
void AddSecondaryIndexRecords(const TableImage& image, const SecondaryIndexLayout& layout,
                              std::size_t record_size, format::DataFileWriter& writer) {
  const std::size_t k = image.key_field_count;
  const RecordFieldBytes field_bytes(image);
  // One buffer serves all rows. Its size must equal the widths of the index fields, the key fields
  // and the block number together, so that each row overwrites every byte of the one before.
  std::string record(record_size, '\0');
  // A case-insensitive index stores its Alpha keys upper-cased, as the
  // engine does.
  const bool upper_case = layout.index.case_insensitive;
  const Collation collation = CollationOf(image.layout.sort_order_name, image.layout.sort_order);
  const auto upper = [collation](char c) { return UpperCaseLetter(collation, c); };
  for (std::uint32_t r : IndexOrder(image, layout)) {
    char* out = record.data();
    for (std::size_t f : layout.fields) {
      const std::string_view field = field_bytes(r, f);
      const bool alpha = image.stored_fields[f].type == format::StoredType::kAlpha;
      // Letters are replaced one for one, so the field keeps its width and the following fields
      // keep their place. Only the index fields are changed; the key fields below are copied as
      // they are, which lets ReadEngineIndexOrders match them with the rows.
      out = upper_case && alpha ? std::transform(field.begin(), field.end(), out, upper)
                                : std::copy(field.begin(), field.end(), out);
    }
    out = std::copy_n(image.Record(r).begin(), field_bytes.Offset(k), out);  // the key fields lead the record
    // Fills the last two bytes, the "Blk Num" field, with the number of the table block that holds
    // the row.
    format::PutSortableInt(reinterpret_cast<std::uint8_t*>(out), image.BlockOfRecord(r), 2);
    writer.Add(record);
  }
}

}  // namespace

// The layouts follow the order of the image's indexes, and composite files are numbered in that
// order, so reordering the indexes changes their file extensions.
std::vector<SecondaryIndexLayout> PlanSecondaryIndexes(const TableImage& image) {
  std::vector<SecondaryIndexLayout> layouts;
  std::size_t composite_files = 0;
  for (const IndexDef& index : image.indexes) {
    if (index.primary) continue;
    // The index records point to their rows by primary key, so a table without one cannot have
    // these files.
    if (!image.Keyed())
      throw Error(base::WithNames(messages::kIndexNeedsPrimaryKey, {image.file_name, index.name}));
    if (index.fields.empty())
      throw Error(base::WithNames(messages::kSecondaryIndexWithoutColumns, {index.name, image.file_name}));
    SecondaryIndexLayout layout;
    layout.index = index;
    for (const std::string& name : index.fields) {
      auto it = std::find_if(image.fields.begin(), image.fields.end(),
                             [&](const FieldDef& f) { return base::EqualsIgnoringAsciiCase(f.name, name); });
      if (it == image.fields.end())
        throw Error(
            base::WithNames(messages::kSecondaryIndexNamesNoColumn, {index.name, image.file_name, name}));
      layout.fields.push_back(static_cast<std::size_t>(it - image.fields.begin()));
    }
    // Only an index with one field, named like that field and without options, gets a file
    // numbered by the field. An index City on the third field, City, gets "X03" and "Y03"; made
    // unique, it becomes a composite file, "XG0" and "YG0" if it is the first.
    const bool plain_single_field =
        layout.fields.size() == 1 &&
        base::EqualsIgnoringAsciiCase(index.name, image.fields[layout.fields[0]].name) &&
        OptionBits(index) == 0;
    layout.composite_file = !plain_single_field;
    if (layout.composite_file) {
      layout.data_extension = Numbered("XG", composite_files, 1);
      layout.tree_extension = Numbered("YG", composite_files, 1);
      ++composite_files;
    } else {
      layout.data_extension = Numbered("X", layout.fields[0] + 1, 2);
      layout.tree_extension = Numbered("Y", layout.fields[0] + 1, 2);
    }
    layouts.push_back(std::move(layout));
  }
  return layouts;
}

void BuildSecondaryIndexFiles(const TableImage& image, const FamilyFileSink& sink) {
  std::size_t written = 2;  // after the .DB and its .PX
  for (const SecondaryIndexLayout& layout : PlanSecondaryIndexes(image)) {
    // Each index takes two sequence numbers, one for its data file and one for its tree: the first
    // index gets 2 and 3, the second 4 and 5.
    const format::DataFile data = SecondaryIndexData(image, layout, image.WriteSequence(written++));
    format::DataBlocks blocks;
    // The sink must run this callback before it returns, because the callback fills `blocks`, from
    // which the tree is built below. The writer's blocks are taken after Finish, when the records
    // are complete.
    sink({data.table_name, [&](const format::ByteSink& out) {
            format::DataFileWriter writer(data, image.record_count, image.file_name, out);
            AddSecondaryIndexRecords(image, layout, format::RecordSize(data.fields), writer);
            writer.Finish();
            blocks = writer.Blocks();
          }});
    format::IndexTree tree;
    tree.type = layout.composite_file ? format::FileType::kSecondaryTreeG : format::FileType::kSecondaryTree;
    tree.layout = image.layout;
    tree.write_sequence = image.WriteSequence(written++);
    tree.table_name = image.Stem() + "." + layout.tree_extension;
    tree.key_fields.assign(data.fields.begin(), data.fields.end() - 1);  // all but "Blk Num"
    // Ties the tree to its data file: the tree holds the data file's change count as that of the
    // file it indexes.
    tree.counters.indexed_file_change_count = data.counters.change_count1;
    const FamilyFile y{tree.table_name, format::BuildIndexTree(tree, blocks, image.file_name)};
    sink(HeldFile(y));
  }
}

namespace {

// The fields an index of a table without a key ends with: "Tup No", "Blk
// Num", "Tup Offset".
constexpr std::size_t kUnkeyedIndexTrailer = 3;

bool IsUnkeyedIndex(format::FileType type) {
  return type == format::FileType::kUnkeyedSecondary || type == format::FileType::kUnkeyedSecondaryG;
}

bool IsKeyedIndex(format::FileType type) {
  return type == format::FileType::kSecondary || type == format::FileType::kSecondaryG;
}

using TableFieldFinder = std::optional<std::size_t> (*)(const format::ParsedFile& file, std::size_t i,
                                                        const TableImage& image);

// The table's field that index field i of `file` stands for: the one its
// number names, if of the same type.
std::optional<std::size_t> FieldByNumber(const format::ParsedFile& file, std::size_t i,
                                         const TableImage& image) {
  // The flag bit is removed to leave the field's number, which counts from 1. The range test must
  // come before the type comparison, since that uses the number as a subscript. The caller must
  // ensure that `field_numbers` has an entry i.
  const std::size_t number = file.field_numbers[i] & ~format::kDescendingField;
  if (number >= 1 && number <= image.fields.size() &&
      image.stored_fields[number - 1].type == file.fields[i].type)
    return number - 1;
  return std::nullopt;
}

// The same, or else the table's field of its name and type: the engine
// numbers the fields anew when a restructure deletes or moves one.
std::optional<std::size_t> FieldByNumberOrName(const format::ParsedFile& file, std::size_t i,
                                               const TableImage& image) {
  // The number is tried first, and the search by name runs only if that fails.
  if (const auto field = FieldByNumber(file, i, image)) return field;
  for (std::size_t f = 0; f < image.fields.size(); ++f) {
    if (base::EqualsIgnoringAsciiCase(image.fields[f].name, file.fields[i].name) &&
        image.stored_fields[f].type == file.fields[i].type)
      return f;
  }
  return std::nullopt;
}

// The index over the first m fields of `file`, each found in the table by
// `table_field`; none when one is not found.
std::optional<IndexDef> IndexDefOver(const format::ParsedFile& file, bool composite_file, std::size_t m,
                                     TableFieldFinder table_field, const TableImage& image) {
  // An m of zero is how callers say that no index fields could be made out. The other tests ensure
  // that every indexed field has a number and that at least one more field follows, as the records
  // end with a reference to the row.
  if (m == 0 || (!composite_file && m != 1) || file.field_numbers.size() < m || file.fields.size() <= m)
    return std::nullopt;
  IndexDef index;
  index.case_insensitive = (file.index_flags & kIndexCaseInsensitive) != 0;
  index.descending = (file.index_flags & kIndexDescending) != 0;
  index.unique = (file.index_flags & kIndexUnique) != 0;
  for (std::size_t i = 0; i < m; ++i) {
    const auto field = table_field(file, i, image);
    if (!field) return std::nullopt;
    // Descending order may be given by the header's flags or by the bit on a field's number; one
    // marked field makes the whole index descending.
    if (file.field_numbers[i] & format::kDescendingField) index.descending = true;
    // The name comes from the table and not from the index file, so the definition names a field
    // that the table has now.
    index.fields.push_back(image.fields[*field].name);
  }
  index.name = composite_file ? file.index_name : index.fields.front();
  if (index.name.empty()) return std::nullopt;
  return index;
}

}  // namespace

std::optional<IndexDef> IndexDefFromFile(const format::ParsedFile& file, bool composite_file,
                                         const TableImage& image) {
  // The type in the header has to agree with what the extension says about the file.
  const bool keyed_index =
      file.type == (composite_file ? format::FileType::kSecondaryG : format::FileType::kSecondary);
  if (!keyed_index || !image.Keyed() || file.key_field_count <= image.key_field_count ||
      file.fields.size() != file.key_field_count + 1u)
    return std::nullopt;
  // The reverse of SecondaryIndexData: with 3 key fields in the file and 2 in the table, one field
  // is indexed. The fields are looked up by number alone, so a file with outdated numbers can fail
  // here and is left to RecoveredIndexDef.
  return IndexDefOver(file, composite_file, file.key_field_count - image.key_field_count, FieldByNumber,
                      image);
}

std::optional<IndexDef> RecoveredIndexDef(const format::ParsedFile& file, bool composite_file,
                                          const TableImage& image) {
  // How many index fields lead its records: all but the trailer of an
  // index of the table without a key, or as many as the table's key leaves.
  std::size_t m = 0;
  // An index file with five fields has two indexed ones before its three-field trailer. Both
  // branches compare before subtracting, so the result cannot wrap around; if neither applies, m
  // stays 0 and no definition results.
  if (IsUnkeyedIndex(file.type) && file.fields.size() > kUnkeyedIndexTrailer)
    m = file.fields.size() - kUnkeyedIndexTrailer;
  else if (IsKeyedIndex(file.type) && file.key_field_count > image.key_field_count)
    m = file.key_field_count - image.key_field_count;
  return IndexDefOver(file, composite_file, m, FieldByNumberOrName, image);
}

namespace {

bool IsHexDigits(std::string_view digits) {
  // An empty string is refused explicitly because all_of would accept it. The characters are taken
  // as unsigned, since isxdigit is undefined for negative values.
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// ".X0A" and ".XGA", and also ".X10" as we once named field 10's index: the
// file's header says which field it indexes.
bool IsIndexData(const std::string& extension) {
  const std::string_view ext(extension);
  // The two patterns cannot both match, as G is not a hexadecimal digit. Field numbers have
  // exactly two digits, while composite numbers may have more, as in "XG10".
  const bool numbered = ext.size() == 3 && ext[0] == 'X' && IsHexDigits(ext.substr(1));
  const bool composite = ext.size() >= 3 && ext.starts_with("XG") && IsHexDigits(ext.substr(2));
  return numbered || composite;
}

}  // namespace

SecondaryIndexReading ReadSecondaryIndexDefs(const std::vector<std::filesystem::path>& family,
                                             const TableImage& image, IndexFileReading how) {
  SecondaryIndexReading reading;
  // Names are compared without regard to case, as they are for fields, and the first file with a
  // given name wins.
  const auto named = [&reading](const std::string& name) {
    return std::any_of(reading.indexes.begin(), reading.indexes.end(),
                       [&](const IndexDef& i) { return base::EqualsIgnoringAsciiCase(i.name, name); });
  };
  for (const auto& path : FilesWhere(family, IsIndexData)) {
    const std::string file_name = base::PathUtf8(path.filename());
    // Reads no further than the largest header, so damage in the blocks goes unnoticed in this
    // mode.
    const auto read_header = [&] {
      const FileStart start = ReadFamilyFileStart(path, image.file_name, format::kLargestHeaderRead);
      return format::ReadParadoxHeader(start.bytes, start.file_size, file_name);
    };
    // The definition is the header's; the blocks are followed for their
    // soundness alone, so the records are not kept.
    const auto read_blocks = [&] {
      const std::string cannot_read =
          base::WithNames(messages::kCannotReadFamilyFile, {file_name, image.file_name});
      FileBlocks blocks(path, file_name, cannot_read, cannot_read);
      blocks.Walk([](std::string_view) {});
      return blocks.Header();
    };
    const format::ParsedFile file = how == IndexFileReading::kWhole ? read_blocks() : read_header();
    const bool composite_file = UpperExtension(path).compare(0, 2, "XG") == 0;
    // A file whose index name is already taken fails this test and the next one too, because both
    // derive the same name from it, and it ends up in the note about dropped indexes.
    if (auto index = IndexDefFromFile(file, composite_file, image); index && !named(index->name)) {
      reading.indexes.push_back(std::move(*index));
    } else if (auto recovered = RecoveredIndexDef(file, composite_file, image);
               recovered && !named(recovered->name)) {
      reading.notes.push_back(
          base::WithNames(messages::kStaleIndexRebuilt, {recovered->name, file_name, image.file_name}));
      reading.indexes.push_back(std::move(*recovered));
    } else {
      reading.notes.push_back(base::WithNames(messages::kStaleIndexDropped, {file_name, image.file_name}));
    }
  }
  return reading;
}

// Finds the order of the rows in each index file by looking up the primary key that every index
// record carries. An index gets an entry only if its file accounts for all rows of the table.
std::vector<KeptIndexOrder> ReadEngineIndexOrders(const std::vector<std::filesystem::path>& family,
                                                  const TableImage& image) {
  // Each .X record ends with the primary key of its row.
  const std::size_t key_size = image.FieldOffset(image.key_field_count);
  // The map's keys are views and not copies, so the image's records must stay in place while it is
  // in use. If two rows share a key, the first one is kept.
  std::unordered_map<std::string_view, std::uint32_t> position_of_key;
  for (std::uint32_t r = 0; r < image.record_count; ++r)
    position_of_key.emplace(image.Record(r).substr(0, key_size), r);
  std::vector<KeptIndexOrder> orders;
  for (const auto& path : FilesWhere(family, IsIndexData)) {
    const format::ParsedFile file =
        format::ReadParadoxFile(ReadFamilyFile(path, image.file_name), image.file_name);
    // Only the strict reading is used here, so an index that needs recovery gets no kept order.
    const auto index = IndexDefFromFile(file, UpperExtension(path).compare(0, 2, "XG") == 0, image);
    if (!index) continue;
    // With a 20-byte index field and a 4-byte key, the record is 26 bytes long and the key starts
    // at 26 - 4 - 2 = 20.
    const std::size_t key_at = format::RecordSize(file.fields) - key_size - 2;  // before "Blk Num"
    KeptIndexOrder kept{index->name, {}};
    std::vector<bool> seen(image.record_count, false);
    for (std::size_t i = 0; i < file.record_count; ++i) {
      const auto found = position_of_key.find(
          std::string_view(file.records).substr(i * file.record_size + key_at, key_size));
      // A key without a row, or one met twice, shows that the file does not match the table. The
      // order is then left incomplete, and the size test after the loop discards it.
      if (found == position_of_key.end() || seen[found->second]) break;
      seen[found->second] = true;
      kept.order.push_back(found->second);
    }
    // As no row can appear twice, a full count means that each row appears exactly once.
    if (kept.order.size() == image.record_count) orders.push_back(std::move(kept));
  }
  return orders;
}

}  // namespace travesa::paradox
