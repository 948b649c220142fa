// Every keyed family the engine made at levels 4 to 7, changed by our engine as the
// update job and the sql command change tables (two columns added, then an
// index), keeps everything: pxlib reads every row unchanged with the new
// columns empty through the rewritten .PX, every secondary index is
// rebuilt and consistent with its tree, the validity checks are still on
// their fields byte for byte, and the blob file is untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine_sample_list.h"
#include "paradox/file_format.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "paradox/validity_file.h"
#include "testing/pxlib_reader.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;
using format::StoredField;
using format::StoredType;
using test::FamilyFile;
using test::ReadFile;
using test::ReadTableWithPxlib;
using test::SameBytes;
using test::SampleTable;

// The keyed families among the samples at the levels we write (level 4 and
// up: file version 9 to 0x0C): a .DB of type 0 with its .PX.
std::vector<SampleTable> KeyedFamilies() {
  std::vector<SampleTable> families = test::SampleTables();
  std::erase_if(families, [](const SampleTable& family) {
    const std::string bytes = ReadFile(family.Path());
    return bytes.size() < 0x58 || bytes[0x04] != 0 || static_cast<std::uint8_t>(bytes[0x39]) < 9 ||
           !FamilyFile(family.Path(), "PX");
  });
  return families;
}

// The family's files copied into `folder`, writable.
void CopyFamily(const fs::path& db, const fs::path& folder) {
  const std::string stem = base::AsciiLowered(db.stem().string());
  for (const auto& f : fs::directory_iterator(db.parent_path())) {
    if (base::AsciiLowered(f.path().stem().string()) != stem) continue;
    test::WriteFile(folder / f.path().filename(), ReadFile(f.path()));
  }
}

std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& stem, char first) {
  std::vector<fs::path> found;
  for (const auto& f : fs::directory_iterator(folder)) {
    const std::string ext = base::AsciiUppered(f.path().extension().string());
    if (base::AsciiLowered(f.path().stem().string()) == base::AsciiLowered(stem) && ext.size() >= 3 &&
        ext[1] == first)
      found.push_back(f.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The checks of the family's .VAL by column name, or none.
std::vector<std::pair<std::string, std::string>> ChecksOf(const fs::path& db) {
  std::vector<std::pair<std::string, std::string>> checks;
  const auto val = FamilyFile(db, "VAL");
  if (!val) return checks;
  const auto file = format::DecodeValidityFile(ReadFile(*val), db.filename().string());
  for (const auto& check : file.checks) checks.emplace_back(file.fields[check.field].name, check.bytes);
  for (std::size_t f = 0; f < file.fields.size(); ++f) {
    if (file.required[f]) checks.emplace_back(file.fields[f].name, "required");
  }
  std::sort(checks.begin(), checks.end());
  return checks;
}

// An .X file and its .Y tree agree with each other and with the table.
void ExpectSecondaryIndexSound(const fs::path& x, std::size_t rows) {
  SCOPED_TRACE(x.filename().string());
  const auto data = format::ReadParadoxFile(ReadFile(x), x.filename().string());
  EXPECT_EQ(data.record_count, rows);
  fs::path y = x;
  std::string ext = x.extension().string();
  ext[1] = ext[1] == 'X' ? 'Y' : 'y';
  y.replace_extension(ext);
  const auto tree = format::ReadParadoxFile(ReadFile(y), y.filename().string());
  std::size_t covered = 0;
  std::set<std::uint16_t> blocks;
  for (const auto& e : format::ReadIndexEntries(tree, y.filename().string())) {
    if (e.level != 1) continue;
    covered += e.count;
    blocks.insert(e.child_block);
  }
  EXPECT_EQ(covered, rows);
  EXPECT_EQ(blocks.size(), data.blocks.size());
  EXPECT_EQ(ReadTableWithPxlib(x).record_count, static_cast<int>(rows));  // pxlib reads an .X as a table
}

// The records of an .X file without their block numbers (the last two
// bytes), which change when the table's records grow.
std::vector<std::string> IndexRecords(const fs::path& x) {
  const auto file = format::ReadParadoxFile(ReadFile(x), x.filename().string());
  std::vector<std::string> records;
  for (std::size_t i = 0; i < file.record_count; ++i)
    records.push_back(file.records.substr(i * file.record_size, file.record_size - 2));
  return records;
}

class EngineFamilyRewrite : public test::SampleTablesTest,
                            public ::testing::WithParamInterface<SampleTable> {};

TEST_P(EngineFamilyRewrite, KeepsEverythingWhenColumnsAndAnIndexAreAdded) {
  const fs::path original = GetParam().Path();
  test::ScratchDir dir;
  CopyFamily(original, dir.path());
  const fs::path db = dir / original.filename().string();
  const std::string table = original.stem().string();
  // pxlib follows a .PX only from a root in block 1 (the engine's root may
  // be elsewhere); without it, it reads the blocks in chain order, which is
  // key order too.
  auto before = ReadTableWithPxlib(db, FamilyFile(db, "PX"));
  if (!before.index_loaded) before = ReadTableWithPxlib(db);
  const auto checks_before = ChecksOf(db);
  const auto mb = FamilyFile(db, "MB");
  const std::string mb_before = mb ? ReadFile(*mb) : std::string();
  const auto layout_before = format::ReadParadoxFile(ReadFile(db), "before");

  ExecSQL(dir.path(), "ALTER TABLE " + table + " ADD Extra1 INTEGER, ADD Extra2 CHAR(10)");
  ExecSQL(dir.path(), "CREATE INDEX PorExtra ON " + table + " (Extra1)");

  const auto after = ReadTableWithPxlib(db, FamilyFile(db, "PX"));
  EXPECT_TRUE(after.index_loaded) << "the rewritten .PX";
  EXPECT_EQ(after.errors, std::vector<std::string>{});
  std::vector<StoredField> fields = before.fields;
  fields.push_back({"Extra1", StoredType::kLong, 4});
  fields.push_back({"Extra2", StoredType::kAlpha, 10});
  EXPECT_EQ(after.fields, fields);
  ASSERT_EQ(after.rows.size(), before.rows.size());
  for (std::size_t r = 0; r < before.rows.size(); ++r) {
    Row expected = before.rows[r];
    expected.resize(expected.size() + 2);
    EXPECT_EQ(after.rows[r], expected) << "row " << r;
  }
  for (const fs::path& x : FilesWithExtension(dir.path(), table, 'X'))
    ExpectSecondaryIndexSound(x, before.rows.size());
  // The engine's indexes come out with the same entries in the same order.
  // Our file names carry upper-case extensions ("fk1.x02" becomes "fk1.X02").
  for (const fs::path& x : FilesWithExtension(original.parent_path(), table, 'X'))
    EXPECT_EQ(IndexRecords(dir / (x.stem().string() + base::AsciiUppered(x.extension().string()))),
              IndexRecords(x))
        << x.filename();

  // The table keeps its level, block size, code page and sort order.
  const auto layout_after = format::ReadParadoxFile(ReadFile(db), "after");
  EXPECT_EQ(layout_after.file_version, layout_before.file_version);
  EXPECT_EQ(layout_after.block_size, layout_before.block_size);
  EXPECT_EQ(layout_after.code_page, layout_before.code_page);
  EXPECT_EQ(layout_after.sort_order, layout_before.sort_order);
  EXPECT_EQ(layout_after.sort_order_name, layout_before.sort_order_name);

  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_EQ(reopened.OpenTable(original.filename().string()).Notes(), std::vector<std::string>{})
      << "a stale index left";
  const auto& indexes = reopened.OpenTable(original.filename().string()).Indexes();
  EXPECT_TRUE(
      std::any_of(indexes.begin(), indexes.end(), [](const IndexDef& i) { return i.name == "PorExtra"; }));
  EXPECT_EQ(ChecksOf(db), checks_before);
  if (mb) {
    EXPECT_TRUE(SameBytes(ReadFile(*mb), mb_before));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKeyedFamily, EngineFamilyRewrite, ::testing::ValuesIn(KeyedFamilies()),
                         test::SampleTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EngineFamilyRewrite);

}  // namespace
}  // namespace travesa::paradox

namespace travesa::paradox {
namespace {

// A table in DBWINUS0, a sort order known from the engine's indexes only,
// refuses what would need text ordered at bytes no index orders, naming
// the sort order, and its files stay as they were.
class DerivedSortOrderTable : public test::SampleTablesTest {};

TEST_F(DerivedSortOrderTable, RefusesToOrderTextItsEvidenceDoesNotOrder) {
  const fs::path original = test::Sample("db/AREACODES.DB");
  test::ScratchDir dir;
  CopyFamily(original, dir.path());
  const std::string before = ReadFile(dir / "AREACODES.DB");
  try {
    ExecSQL(dir.path(), "CREATE INDEX PorCiudad ON AREACODES (Cities)");  // "Duluth, northern" ...
    ADD_FAILURE() << "an index on text in DBWINUS0 was built";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("DBWINUS0"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(SameBytes(ReadFile(dir / "AREACODES.DB"), before));
  EXPECT_FALSE(fs::exists(dir / "AREACODES.XG1"));

  Database db;
  db.Open(dir.path());
  Table& table = db.OpenTable("AREACODES");
  const std::size_t rows = table.RecordCount();
  for (const char* key : {"20a", "2 1", "A01"}) {  // against "201": a lowercase letter, a space, a letter
    try {
      table.Append({std::string(key), std::string("ZZ"), std::string("Nowhere")});
      ADD_FAILURE() << "the key '" << key << "' was placed";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("DBWINUS0"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(table.RecordCount(), rows);
  EXPECT_TRUE(SameBytes(ReadFile(dir / "AREACODES.DB"), before));
}

// What the evidence orders, it orders as the engine does: a new key of
// digits takes its place, and an index on the states comes out in the
// order of the engine's own (case-insensitive) index on them.
TEST_F(DerivedSortOrderTable, OrdersNewKeysAndIndexesAsTheEngine) {
  const fs::path original = test::Sample("db/AREACODES.DB");
  test::ScratchDir dir;
  CopyFamily(original, dir.path());
  {
    Database db;
    db.Open(dir.path());
    Table& table = db.OpenTable("AREACODES");
    table.Append({std::string("255"), std::string("BC"), std::string("Victoria")});
    db.Close();
  }
  ExecSQL(dir.path(), "CREATE INDEX PorEstado ON AREACODES (State)");

  const auto rows = ReadTableWithPxlib(dir / "AREACODES.DB", FamilyFile(dir / "AREACODES.DB", "PX"));
  ASSERT_EQ(rows.rows.size(), 371u);
  std::vector<std::string> codes;
  for (const auto& row : rows.rows) codes.push_back(std::get<std::string>(row[0]));
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  EXPECT_NE(std::find(codes.begin(), codes.end(), "255"), codes.end());

  // The engine's index, with the new row where its state and code put it.
  std::vector<std::string> expected = IndexRecords(original.parent_path() / "AREACODES.XG0");
  const std::string added = std::string("BC\0", 3) + std::string("255\0\0", 5);
  expected.insert(std::upper_bound(expected.begin(), expected.end(), added), added);
  EXPECT_EQ(IndexRecords(dir / "AREACODES.XG1"), expected);
}

}  // namespace
}  // namespace travesa::paradox

namespace travesa::paradox {
namespace {

// Values we read but never write (a memo here) stay as stored when a row
// is edited, and a new row may not give one.
class KeptValues : public test::SampleTablesTest {};

TEST_F(KeptValues, SurviveAnEditAndCannotBeGivenAnew) {
  test::ScratchDir dir;
  CopyFamily(test::Sample("db/CUSTOMER.DB"), dir.path());
  const std::string mb = ReadFile(dir / "CUSTOMER.MB");
  Row edited;
  {
    Database db;
    db.Open(dir.path());
    Table& customers = db.OpenTable("CUSTOMER");
    const int city = customers.FieldIndex("City");
    const int comments = customers.FieldIndex("Comments");
    edited = customers.Record(1);
    ASSERT_TRUE(std::holds_alternative<Blob>(edited[static_cast<std::size_t>(comments)]));
    edited[static_cast<std::size_t>(city)] = std::string("Salinas");
    customers.Post(1, edited);

    Row changed_memo = edited;
    changed_memo[static_cast<std::size_t>(comments)] = Blob{"otro texto", true};
    EXPECT_THROW(customers.Post(1, changed_memo), Error);
    Row new_row(customers.Fields().size());
    new_row[static_cast<std::size_t>(comments)] = Blob{"nuevo", true};
    EXPECT_THROW(customers.Append(new_row), Error);
    db.Close();
  }
  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_EQ(reopened.OpenTable("CUSTOMER").Record(1), edited);
  EXPECT_TRUE(SameBytes(ReadFile(dir / "CUSTOMER.MB"), mb));
}

}  // namespace
}  // namespace travesa::paradox
