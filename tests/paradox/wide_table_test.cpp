// Tables whose column descriptions outgrow a 0x800-byte header take the next
// header size the engine uses, as far as the 255 fields of the format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "paradox/paradox.h"
#include "testing/pxlib_reader.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

// `count` integer columns from `first` on, named with 25 characters (the
// longest the engine gives a field), the first of all being the key.
std::vector<FieldDef> Columns(int first, int count) {
  std::vector<FieldDef> fields;
  for (int i = first; i < first + count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "Columna_de_ancho_max_%04d", i);
    fields.push_back({name, FieldType::Integer});
  }
  return fields;
}

std::size_t HeaderSizeOf(const fs::path& file) {
  const std::string bytes = test::ReadFile(file);
  return base::GetU16LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2);
}

struct WideCase {
  int columns;
  std::size_t header_size;  // of the .DB: 0x58 + 0x20 + per column 34 bytes + 261 + 9, rounded up
};

void PrintTo(const WideCase& c, std::ostream* out) { *out << c.columns << " columns"; }

class WideTable : public ::testing::TestWithParam<WideCase> {};

// Created at that width, then two columns added to it: pxlib reads every row
// through the grown header, and the index files keep the smallest header.
TEST_P(WideTable, TakesTheNextHeaderSizeTheEngineUses) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Ancha.DB", Columns(1, GetParam().columns - 2),
                   {{"", {Columns(1, 1)[0].name}, true, true}});
    Table& table = db.OpenTable("Ancha");
    for (std::int64_t key = 1; key <= 3; ++key) {
      Row row(table.Fields().size());
      row[0] = key;
      table.Append(row);
    }
    table.AddFields(Columns(GetParam().columns - 1, 2));
    table.AddIndex({"PorSegunda", {Columns(2, 1)[0].name}});
  }
  EXPECT_EQ(HeaderSizeOf(dir / "Ancha.DB"), GetParam().header_size);
  EXPECT_EQ(HeaderSizeOf(dir / "Ancha.PX"), 0x800u);
  EXPECT_EQ(HeaderSizeOf(dir / "Ancha.XG0"), 0x800u);
  const auto seen = test::ReadTableWithPxlib(dir / "Ancha.DB", dir / "Ancha.PX");
  EXPECT_TRUE(seen.index_loaded);
  ASSERT_EQ(seen.fields.size(), static_cast<std::size_t>(GetParam().columns));
  EXPECT_EQ(seen.fields.back().name, Columns(GetParam().columns, 1)[0].name);
  ASSERT_EQ(seen.rows.size(), 3u);
  EXPECT_EQ(seen.rows[2][0], Value(std::int64_t{3}));
  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_EQ(reopened.OpenTable("Ancha").Fields().size(), static_cast<std::size_t>(GetParam().columns));
}

INSTANTIATE_TEST_SUITE_P(Widths, WideTable,
                         ::testing::Values(WideCase{48, 0x800}, WideCase{49, 0x1000}, WideCase{108, 0x1000},
                                           WideCase{109, 0x1800}, WideCase{255, 0x2800}),
                         [](const auto& info) { return std::to_string(info.param.columns); });

// The format numbers fields in one byte of an index file: a 256th column is
// refused and the table stays as it was.
TEST(WideTableLimit, IsTwoHundredFiftyFiveColumns) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Ancha.DB", Columns(1, 255), {{"", {Columns(1, 1)[0].name}, true, true}});
  }
  const std::string before = test::ReadFile(dir / "Ancha.DB");
  EXPECT_THROW(ExecSQL(dir.path(), "ALTER TABLE Ancha ADD Otra INTEGER"), TableFull);
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "Ancha.DB"), before));
}

}  // namespace
}  // namespace travesa::paradox
