// Index files are numbered as the engine numbers them, in hexadecimal: an
// engine opening the family finds each index on the field it names, and a
// family we once numbered in decimal is read by its headers and renamed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

// A row of `key` and empty columns.
void AppendRow(Table& table, std::int64_t key) {
  Row row(table.Fields().size());
  row[0] = key;
  table.Append(row);
}

// "Ancha.DB": a key on F01, then integers F02 ... F17.
void CreateWideTable(Database& db) {
  std::vector<FieldDef> fields;
  for (int f = 1; f <= 17; ++f) {
    const std::string name = (f < 10 ? "F0" : "F") + std::to_string(f);
    fields.push_back({name, FieldType::Integer});
  }
  db.CreateTable("Ancha.DB", fields, {{"", {"F01"}, true, true}});
  AppendRow(db.OpenTable("Ancha"), 1);
}

bool HasIndexOn(const Table& table, const std::string& name, const std::string& field) {
  const auto& indexes = table.Indexes();
  return std::any_of(indexes.begin(), indexes.end(), [&](const IndexDef& i) {
    return i.name == name && i.fields == std::vector<std::string>{field};
  });
}

struct NamedIndex {
  const char* field;
  const char* data_file;
  const char* tree_file;
};

void PrintTo(const NamedIndex& index, std::ostream* out) { *out << index.data_file; }

class IndexFileNames : public ::testing::TestWithParam<NamedIndex> {};

TEST_P(IndexFileNames, NumberSingleFieldIndexesInHexadecimal) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    CreateWideTable(db);
    db.OpenTable("Ancha").AddIndex({GetParam().field, {GetParam().field}});
  }
  EXPECT_TRUE(fs::exists(dir / GetParam().data_file));
  EXPECT_TRUE(fs::exists(dir / GetParam().tree_file));
  EXPECT_EQ(format::ReadParadoxFile(test::ReadFile(dir / GetParam().data_file), "x").record_count, 1u);
  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_TRUE(HasIndexOn(reopened.OpenTable("Ancha"), GetParam().field, GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(Fields, IndexFileNames,
                         ::testing::Values(NamedIndex{"F02", "Ancha.X02", "Ancha.Y02"},
                                           NamedIndex{"F10", "Ancha.X0A", "Ancha.Y0A"},
                                           NamedIndex{"F15", "Ancha.X0F", "Ancha.Y0F"},
                                           NamedIndex{"F16", "Ancha.X10", "Ancha.Y10"}),
                         [](const auto& info) { return std::string(info.param.field); });

// The eleventh composite index is .XGA, as the engine names it; all of them
// are read back.
TEST(CompositeIndexFileNames, GoOnInHexadecimalPastNine) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    CreateWideTable(db);
    Table& table = db.OpenTable("Ancha");
    for (int i = 0; i < 12; ++i) table.AddIndex({"Por" + std::to_string(i), {"F02", "F03"}});
  }
  for (const char* file : {"Ancha.XG9", "Ancha.YG9", "Ancha.XGA", "Ancha.YGA", "Ancha.XGB", "Ancha.YGB"})
    EXPECT_TRUE(fs::exists(dir / file)) << file;
  EXPECT_FALSE(fs::exists(dir / "Ancha.XG10"));
  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_EQ(reopened.OpenTable("Ancha").Indexes().size(), 13u);
}

// A family written when field 10's index was named ".X10": the header says
// field 10, so it is read as field 10's index; the next write names it
// ".X0A" and removes the old files.
TEST(DecimalIndexFileNames, AreReadByTheirHeaderAndRenamedOnRewrite) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    CreateWideTable(db);
    db.OpenTable("Ancha").AddIndex({"F10", {"F10"}});
  }
  fs::rename(dir / "Ancha.X0A", dir / "Ancha.X10");
  fs::rename(dir / "Ancha.Y0A", dir / "Ancha.Y10");
  {
    Database db;
    db.Open(dir.path());
    Table& table = db.OpenTable("Ancha");
    EXPECT_TRUE(HasIndexOn(table, "F10", "F10"));
    EXPECT_FALSE(HasIndexOn(table, "F16", "F16"));
    AppendRow(table, 2);
  }
  EXPECT_TRUE(fs::exists(dir / "Ancha.X0A"));
  EXPECT_TRUE(fs::exists(dir / "Ancha.Y0A"));
  EXPECT_FALSE(fs::exists(dir / "Ancha.X10"));
  EXPECT_FALSE(fs::exists(dir / "Ancha.Y10"));
  EXPECT_EQ(format::ReadParadoxFile(test::ReadFile(dir / "Ancha.X0A"), "x").record_count, 2u);
}

}  // namespace
}  // namespace travesa::paradox
