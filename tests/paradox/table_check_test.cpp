// A table checked apart (CheckTable) is refused exactly when opening it is,
// a repeated primary key included wherever the rows stand and a damaged
// block in any file of its family, and gives the columns and indexes an
// open gives; the connection holds nothing after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "paradox/header_offsets.h"
#include "paradox/paradox.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;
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
  // "Lot.DB" keyed on an Integer, rows 1, 2, 3, ... in order (145 to a
  // block), a secondary index, then its stored keys replaced by the case's.
  void WriteTable(const std::vector<std::uint8_t>& keys) {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Lot.DB", {{"Codigo", FieldType::Integer, 0, true}, {"Nombre", FieldType::String, 10}},
                   {{"", {"Codigo"}, true, true}, {"Nombre", {"Nombre"}}});
    Table& lot = db.OpenTable("Lot");
    for (std::int64_t key = 1; key <= static_cast<std::int64_t>(keys.size()); ++key)
      lot.Append({key, std::string("n") + std::to_string(key)});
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

// Keys 1 to 200, over two blocks; the first of the second block (the
// 146th) made `key`.
std::vector<std::uint8_t> TwoBlocks(std::uint8_t key) {
  std::vector<std::uint8_t> keys;
  for (int k = 1; k <= 200; ++k) keys.push_back(static_cast<std::uint8_t>(k));
  keys[145] = key;
  return keys;
}

INSTANTIATE_TEST_SUITE_P(Keys, TableCheck,
                         ::testing::Values(KeyCase{"InOrder", {1, 2, 3}, true},
                                           KeyCase{"OutOfOrder", {3, 1, 2}, true},
                                           KeyCase{"RepeatedSideBySide", {1, 1, 3}, false},
                                           KeyCase{"RepeatedApart", {3, 2, 3}, false},
                                           KeyCase{"InOrderOverTwoBlocks", TwoBlocks(146), true},
                                           KeyCase{"RepeatedAcrossBlocks", TwoBlocks(145), false},
                                           KeyCase{"RepeatedFarAcrossBlocks", TwoBlocks(1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A block of a family file made unreadable: its record count or its link
// to the next block.
struct FamilyDamage {
  const char* name;
  const char* file;   // of the family of "Lot.DB"
  std::size_t field;  // in the first block's header
  std::uint16_t value;
  const char* said;  // in what the check says
};

void PrintTo(const FamilyDamage& c, std::ostream* out) { *out << c.name; }

class TableCheckDamage : public ::testing::TestWithParam<FamilyDamage> {};

// Every file of the family is read through to its last block, the index
// files included, though a check keeps none of their records.
TEST_P(TableCheckDamage, RefusesAFamilyFileAnOpenRefuses) {
  ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Lot.DB", {{"Codigo", FieldType::Integer, 0, true}, {"Nombre", FieldType::String, 10}},
                   {{"", {"Codigo"}, true, true}, {"Nombre", {"Nombre"}}});
    Table& lot = db.OpenTable("Lot");
    for (std::int64_t key = 1; key <= 3; ++key) lot.Append({key, std::string("n") + std::to_string(key)});
    db.Close();
  }
  const fs::path file = dir / GetParam().file;
  std::string bytes = test::ReadFile(file);
  const std::size_t first_block =
      base::GetU16LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + format::header::kHeaderSizeAt);
  bytes[first_block + GetParam().field] = static_cast<char>(GetParam().value & 0xFF);
  bytes[first_block + GetParam().field + 1] = static_cast<char>(GetParam().value >> 8);
  test::WriteFile(file, bytes);

  Database db;
  db.Open(dir.path(), true);
  try {
    CheckTable(db, "Lot");
    ADD_FAILURE() << "no error";
  } catch (const DamagedFile& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().said), std::string::npos) << e.what();
  }
  EXPECT_THROW(db.OpenTable("Lot"), DamagedFile);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TableCheckDamage,
    ::testing::Values(FamilyDamage{"TableRecordCount", "Lot.DB", format::block_header::kAddedSizeAt, 0x7FFF,
                                   "el bloque 1 declara un tamaño imposible"},
                      FamilyDamage{"TableChain", "Lot.DB", format::block_header::kNextAt, 1,
                                   "la cadena de bloques es incoherente (bloque 1)"},
                      FamilyDamage{"IndexRecordCount", "Lot.X02", format::block_header::kAddedSizeAt, 0x7FFF,
                                   "el bloque 1 declara un tamaño imposible"},
                      FamilyDamage{"IndexChain", "Lot.X02", format::block_header::kNextAt, 9,
                                   "la cadena de bloques es incoherente (bloque 9)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableCheckMissing, AMissingTableIsNotFound) {
  ScratchDir dir;
  Database db;
  db.Open(dir.path(), true);
  EXPECT_THROW(CheckTable(db, "Nada"), TableNotFound);
}

}  // namespace
}  // namespace travesa::paradox
