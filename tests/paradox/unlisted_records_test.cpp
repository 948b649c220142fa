// A table whose blocks hold more records than its header counts (the
// engine did not update the header before a crash) opens with the records
// the header counts, as pxlib reads it, says that there are more, and keeps
// them all when it is written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "paradox/header_offsets.h"
#include "paradox/paradox.h"
#include "testing/pxlib_reader.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

struct UnlistedCase {
  const char* label;
  bool keyed;
  bool add_columns;  // the rewrite adds columns rather than a row
};

void PrintTo(const UnlistedCase& c, std::ostream* out) { *out << c.label; }

// "Ins.DB" with rows 1, 2, 3 and a header that counts two.
void CreateTableCountingTwoOfThree(const fs::path& folder, bool keyed) {
  {
    Database db;
    db.Open(folder);
    std::vector<IndexDef> indexes;
    if (keyed) indexes.push_back({"", {"Codigo"}, true, true});
    db.CreateTable("Ins.DB", {{"Codigo", FieldType::Integer}, {"Nombre", FieldType::String, 10}}, indexes);
    Table& table = db.OpenTable("Ins");
    for (std::int64_t i = 1; i <= 3; ++i) table.Append({i, std::string("n") + std::to_string(i)});
  }
  std::string bytes = test::ReadFile(folder / "Ins.DB");
  base::PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data()) + format::header::kRecordCountAt, 2);
  test::WriteFile(folder / "Ins.DB", bytes);
}

class UnlistedRecords : public ::testing::TestWithParam<UnlistedCase> {};

TEST_P(UnlistedRecords, AreNotedOnReadingAndKeptOnRewrite) {
  test::ScratchDir dir;
  CreateTableCountingTwoOfThree(dir.path(), GetParam().keyed);
  ASSERT_EQ(test::ReadTableWithPxlib(dir / "Ins.DB").rows.size(), 2u);
  {
    Database db;
    db.Open(dir.path());
    Table& table = db.OpenTable("Ins");
    ASSERT_EQ(table.RecordCount(), 2u);
    EXPECT_EQ(table.Record(1)[1], Value(std::string("n2")));
    EXPECT_EQ(table.Notes(), std::vector<std::string>{"La tabla \"Ins.DB\" declara 2 registros y sus bloques "
                                                      "guardan 3: se leen los declarados, y al escribirla se "
                                                      "conservan todos."});
    if (GetParam().add_columns) {
      table.AddFields({{"Extra", FieldType::Integer}});
    } else {
      table.Append({std::int64_t{4}, std::string("n4")});
    }
  }
  const std::size_t rows = GetParam().add_columns ? 3 : 4;
  const auto seen = GetParam().keyed ? test::ReadTableWithPxlib(dir / "Ins.DB", dir / "Ins.PX")
                                     : test::ReadTableWithPxlib(dir / "Ins.DB");
  ASSERT_EQ(seen.rows.size(), rows);
  for (std::size_t r = 0; r < rows; ++r)
    EXPECT_EQ(seen.rows[r][1], Value("n" + std::to_string(r + 1))) << "row " << r;
  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_EQ(reopened.OpenTable("Ins").RecordCount(), rows);
  EXPECT_EQ(reopened.OpenTable("Ins").Notes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnlistedRecords,
                         ::testing::Values(UnlistedCase{"KeyedGetsARow", true, false},
                                           UnlistedCase{"KeyedGetsAColumn", true, true},
                                           UnlistedCase{"UnkeyedGetsARow", false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A record the header does not count may repeat the key of one it counts:
// the rewrite is refused rather than lose either, and the files stay.
TEST(UnlistedRecordsWithARepeatedKey, AreNotWritten) {
  test::ScratchDir dir;
  CreateTableCountingTwoOfThree(dir.path(), true);
  std::string bytes = test::ReadFile(dir / "Ins.DB");
  const std::size_t record_size = 14;  // Codigo 4 + Nombre 10
  const std::size_t third = 0x800 + 6 + 2 * record_size;
  bytes.replace(third, 4, bytes.substr(0x800 + 6, 4));  // row 3 gets row 1's key
  test::WriteFile(dir / "Ins.DB", bytes);
  Database db;
  db.Open(dir.path());
  Table& table = db.OpenTable("Ins");
  table.Append({std::int64_t{4}, std::string("n4")});
  EXPECT_THROW(table.Flush(), DamagedFile);
  EXPECT_EQ(table.RecordCount(), 3u);
  EXPECT_EQ(test::ReadFile(dir / "Ins.DB"), bytes);
}

}  // namespace
}  // namespace travesa::paradox
