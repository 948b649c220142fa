// Our file reader against the tables the engine itself wrote, with pxlib as
// the referee: each sample table, and each primary index beside one, is read
// as pxlib reads it or refused as pxlib refuses it. A table protected with a
// password, which pxlib unscrambles on its own, is refused as such.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <set>

#include "base/ascii.h"
#include "base/little_endian.h"
#include "engine_sample_list.h"
#include "paradox/field_codec.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "testing/pxlib_reader.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox::format {
namespace {

namespace fs = std::filesystem;
using test::FamilyFile;
using test::ReadFile;
using test::ReadTableWithPxlib;
using test::SampleTable;
using test::SampleTables;
using test::SampleTestName;

std::optional<fs::path> PrimaryIndexOf(const fs::path& db) { return FamilyFile(db, "PX"); }

std::vector<SampleTable> SampleTablesWithPrimaryIndex() {
  std::vector<SampleTable> tables = SampleTables();
  std::erase_if(tables, [](const SampleTable& table) { return !PrimaryIndexOf(table.Path()); });
  return tables;
}

bool PxlibDecodes(StoredType type) {
  switch (type) {
    case StoredType::kMemo:
    case StoredType::kFormattedMemo:
    case StoredType::kBlob:
    case StoredType::kOle:
    case StoredType::kGraphic:
      return false;
    default:
      return true;
  }
}

// pxlib writes a decimal without digits after the point as "1."; we
// write "1".
Value WithoutBarePoint(Value value) {
  if (auto* decimal = std::get_if<Decimal>(&value); decimal && decimal->text.ends_with('.'))
    decimal->text.pop_back();
  return value;
}

class EngineSamples : public test::SampleTablesTest {};

TEST_F(EngineSamples, AreThere) {
  EXPECT_GE(SampleTables().size(), 20u);
  EXPECT_GE(SampleTablesWithPrimaryIndex().size(), 10u);
}

class EngineSampleTable : public test::SampleTablesTest, public ::testing::WithParamInterface<SampleTable> {};

TEST_P(EngineSampleTable, IsReadAsPxlibReadsIt) {
  const fs::path path = GetParam().Path();
  const std::string name = path.filename().string();
  const std::string bytes = ReadFile(path);
  const auto seen = ReadTableWithPxlib(path);
  if (seen.encryption != 0) {
    EXPECT_EQ(seen.errors, std::vector<std::string>{});  // not damaged: pxlib unscrambles it
    try {
      ReadParadoxFile(bytes, name);
      ADD_FAILURE() << "a password-protected table was read";
    } catch (const PasswordProtected& e) {
      EXPECT_EQ(std::string(e.what()), "La tabla \"" + name + "\" está protegida con contraseña.");
    }
    return;
  }
  if (seen.fields.empty()) {  // pxlib cannot open it
    EXPECT_THROW(ReadParadoxFile(bytes, name), DamagedFile);
    return;
  }
  const ParsedFile file = ReadParadoxFile(bytes, name);
  ASSERT_EQ(file.fields.size(), seen.fields.size());
  for (std::size_t i = 0; i < file.fields.size(); ++i) EXPECT_EQ(file.fields[i], seen.fields[i]);
  EXPECT_EQ(static_cast<int>(file.record_count), seen.record_count);
  EXPECT_EQ(file.key_field_count, seen.key_field_count);
  ASSERT_EQ(seen.rows.size(), file.record_count);
  for (std::size_t r = 0; r < file.record_count; ++r) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(file.records.data()) + r * file.record_size;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
      if (PxlibDecodes(file.fields[i].type)) {
        EXPECT_EQ(DecodeValue(file.fields[i], record + offset), WithoutBarePoint(seen.rows[r][i]))
            << "record " << r << " field " << i;
      }
      offset += StoredWidth(file.fields[i]);
    }
  }
}

// A blob value as the .MB holds it: the file contains its bytes (a value
// short enough lives in the record alone).
void ExpectBlobInFile(const Value& value, const std::string& blob_file, const StoredField& field) {
  const auto* blob = std::get_if<Blob>(&value);
  if (blob == nullptr) {
    EXPECT_TRUE(IsNull(value)) << field.name;
    return;
  }
  if (blob->bytes.size() <= StoredWidth(field) - 10) return;
  EXPECT_NE(blob_file.find(blob->bytes), std::string::npos)
      << field.name << ": " << blob->bytes.size() << " bytes";
}

// The table as our engine opens it, against pxlib reading it: the same
// columns, and the same rows in the same order (the engine stores a keyed
// table in key order, its own sort order included); blob values against
// the .MB.
TEST_P(EngineSampleTable, OpensWithTheRowsPxlibReads) {
  const fs::path path = GetParam().Path();
  const std::string name = path.filename().string();
  const auto seen = ReadTableWithPxlib(path);
  Database db;
  db.Open(path.parent_path(), true);
  if (seen.encryption != 0) {
    EXPECT_THROW(db.OpenTable(name), PasswordProtected);
    return;
  }
  if (seen.fields.empty()) {
    EXPECT_THROW(db.OpenTable(name), DamagedFile);
    return;
  }
  const Table& table = db.OpenTable(name);
  ASSERT_EQ(table.Fields().size(), seen.fields.size());
  for (std::size_t i = 0; i < seen.fields.size(); ++i) EXPECT_EQ(table.Fields()[i].name, seen.fields[i].name);
  ASSERT_EQ(table.RecordCount(), seen.rows.size());
  const auto mb = FamilyFile(path, "MB");
  const std::string blob_file = mb ? ReadFile(*mb) : std::string();
  for (std::size_t r = 0; r < seen.rows.size(); ++r) {
    const Row row = table.Record(r);
    for (std::size_t i = 0; i < seen.fields.size(); ++i) {
      if (PxlibDecodes(seen.fields[i].type))
        EXPECT_EQ(row[i], WithoutBarePoint(seen.rows[r][i]))
            << "row " << r << " field " << seen.fields[i].name;
      else
        ExpectBlobInFile(row[i], blob_file, seen.fields[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, EngineSampleTable, ::testing::ValuesIn(SampleTables()), SampleTestName);
// Without the sample folder there is nothing to instantiate;
// EngineSamples.AreThere reports the skip.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EngineSampleTable);

// What our reader finds in a primary index: the records its leaves count
// and the data blocks they point at.
struct Coverage {
  std::size_t records = 0;
  std::set<std::uint16_t> data_blocks;
};

Coverage CoverageOf(const ParsedFile& tree, const std::string& name) {
  Coverage coverage;
  for (const auto& e : ReadIndexEntries(tree, name)) {
    if (e.level != 1) continue;
    coverage.records += e.count;
    coverage.data_blocks.insert(e.child_block);
  }
  return coverage;
}

// The data blocks holding records: the engine leaves an emptied table with
// one empty block, which its index does not point at.
std::set<std::uint16_t> BlocksOf(const ParsedFile& table) {
  std::set<std::uint16_t> blocks;
  for (const auto& b : table.blocks) {
    if (b.records > 0) blocks.insert(b.number);
  }
  return blocks;
}

class EngineSamplePrimaryIndex : public test::SampleTablesTest,
                                 public ::testing::WithParamInterface<SampleTable> {};

// pxlib follows a tree only from block 1 and through at most two levels;
// an engine tree rooted elsewhere is beyond it (read off the .PX header).
bool PxlibFollows(const std::string& px_bytes) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(px_bytes.data());
  return px_bytes.size() >= 0x58 && base::GetU16LE(h + 0x1E) == 1 && h[0x20] <= 2;
}

// Whether our reader finds the index sound for its table: an index tree
// whose leaves count every record and point at every data block that holds
// some. A table
// or index refused as damaged is not.
bool IndexCoversTable(const fs::path& db, const fs::path& px) {
  try {
    const ParsedFile table = ReadParadoxFile(ReadFile(db), db.filename().string());
    const ParsedFile tree = ReadParadoxFile(ReadFile(px), px.filename().string());
    const Coverage coverage = CoverageOf(tree, "px");
    return tree.type == FileType::kPrimaryIndex && coverage.records == table.record_count &&
           coverage.data_blocks == BlocksOf(table);
  } catch (const DamagedFile&) {
    return false;
  }
}

TEST_P(EngineSamplePrimaryIndex, IsReadAsPxlibReadsIt) {
  const fs::path db = GetParam().Path();
  const fs::path px = *PrimaryIndexOf(db);
  const bool pxlib_accepts = ReadTableWithPxlib(db, px).index_loaded;
  if (!pxlib_accepts && !PxlibFollows(ReadFile(px))) {
    EXPECT_TRUE(IndexCoversTable(db, px)) << "a tree pxlib cannot follow";
    return;
  }
  // Also a refusal agrees: a stale index, or a table that cannot be read.
  EXPECT_EQ(IndexCoversTable(db, px), pxlib_accepts);
}

INSTANTIATE_TEST_SUITE_P(EveryIndexedTable, EngineSamplePrimaryIndex,
                         ::testing::ValuesIn(SampleTablesWithPrimaryIndex()), SampleTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EngineSamplePrimaryIndex);

}  // namespace
}  // namespace travesa::paradox::format
