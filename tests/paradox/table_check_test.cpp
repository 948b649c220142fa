// A table checked apart (CheckTable) is refused exactly when opening it is,
// a repeated primary key included wherever the rows stand, and gives the
// columns and indexes an open gives; the connection holds nothing after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paradox/paradox.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

using test::ScratchDir;

// The stored form of a positive Integer key: big-endian, sign bit set.
std::string StoredKey(std::uint8_t value) {
  return std::string("\x80\x00\x00", 3) + static_cast<char>(value);
}

struct KeyCase {
  const char* name;
  std::vector<std::uint8_t> keys;  // the keys as the rows end up stored
  bool sound;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class TableCheck : public ::testing::TestWithParam<KeyCase> {
 protected:
  // "Lot.DB" keyed on an Integer, rows 1, 2, 3 in order, a secondary index,
  // then its stored keys replaced by the case's.
  void WriteTable(const std::vector<std::uint8_t>& keys) {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Lot.DB", {{"Codigo", FieldType::Integer, 0, true}, {"Nombre", FieldType::String, 10}},
                   {{"", {"Codigo"}, true, true}, {"Nombre", {"Nombre"}}});
    Table& lot = db.OpenTable("Lot");
    for (std::int64_t key = 1; key <= 3; ++key) lot.Append({key, std::string("n") + std::to_string(key)});
    db.Close();
    std::string bytes = test::ReadFile(dir / "Lot.DB");
    for (std::size_t row = 0; row < keys.size(); ++row) {
      const auto at = bytes.find(StoredKey(static_cast<std::uint8_t>(row + 1)) + "n");
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, 4, StoredKey(keys[row]));
    }
    test::WriteFile(dir / "Lot.DB", bytes);
  }

  ScratchDir dir;
};

TEST_P(TableCheck, RefusesWhatAnOpenRefusesAndGivesItsShape) {
  WriteTable(GetParam().keys);
  Database db;
  db.Open(dir.path(), true);
  if (GetParam().sound) {
    const TableShape shape = CheckTable(db, "lot");
    EXPECT_TRUE(db.OpenTables().empty());
    const Table& opened = db.OpenTable("Lot");
    ASSERT_EQ(shape.fields.size(), opened.Fields().size());
    for (std::size_t i = 0; i < shape.fields.size(); ++i)
      EXPECT_EQ(shape.fields[i].name, opened.Fields()[i].name);
    ASSERT_EQ(shape.indexes.size(), opened.Indexes().size());
    for (std::size_t i = 0; i < shape.indexes.size(); ++i)
      EXPECT_EQ(shape.indexes[i].name, opened.Indexes()[i].name);
  } else {
    try {
      CheckTable(db, "lot");
      ADD_FAILURE() << "no error";
    } catch (const DamagedFile& e) {
      EXPECT_NE(std::string(e.what()).find("\"Lot.DB\" tiene dos filas con la misma clave primaria"),
                std::string::npos)
          << e.what();
    }
    EXPECT_TRUE(db.OpenTables().empty());
    EXPECT_THROW(db.OpenTable("Lot"), DamagedFile);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, TableCheck,
                         ::testing::Values(KeyCase{"InOrder", {1, 2, 3}, true},
                                           KeyCase{"OutOfOrder", {3, 1, 2}, true},
                                           KeyCase{"RepeatedSideBySide", {1, 1, 3}, false},
                                           KeyCase{"RepeatedApart", {3, 2, 3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableCheckMissing, AMissingTableIsNotFound) {
  ScratchDir dir;
  Database db;
  db.Open(dir.path(), true);
  EXPECT_THROW(CheckTable(db, "Nada"), TableNotFound);
}

}  // namespace
}  // namespace travesa::paradox
