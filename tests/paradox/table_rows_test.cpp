// A table's rows read one at a time are the rows the open table gives, in
// the same order, with the same description: for our own tables and for
// every engine-made sample.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "engine_sample_list.h"
#include "paradox/paradox.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

// Every row of `rows`, in the order they come.
std::vector<Row> AllRows(TableRows& rows) {
  std::vector<Row> all;
  for (Row row; rows.Next(row);) all.push_back(row);
  return all;
}

void ExpectSameAsOpenTable(const std::filesystem::path& folder, const std::string& name) {
  Database db;
  db.Open(folder, true);
  const Table& table = db.OpenTable(name);
  TableRows rows(db, name);

  EXPECT_EQ(rows.Name(), table.Name());
  EXPECT_EQ(rows.CodePage(), table.CodePage());
  EXPECT_EQ(rows.Notes(), table.Notes());
  ASSERT_EQ(rows.Fields().size(), table.Fields().size());
  for (std::size_t f = 0; f < table.Fields().size(); ++f) {
    EXPECT_EQ(rows.Fields()[f].name, table.Fields()[f].name);
    EXPECT_EQ(rows.Fields()[f].type, table.Fields()[f].type);
    EXPECT_EQ(rows.Fields()[f].size, table.Fields()[f].size);
    EXPECT_EQ(rows.Fields()[f].required, table.Fields()[f].required);
  }
  ASSERT_EQ(rows.Indexes().size(), table.Indexes().size());
  for (std::size_t i = 0; i < table.Indexes().size(); ++i) {
    EXPECT_EQ(rows.Indexes()[i].name, table.Indexes()[i].name);
    EXPECT_EQ(rows.Indexes()[i].fields, table.Indexes()[i].fields);
  }
  ASSERT_EQ(rows.RecordCount(), table.RecordCount());
  const std::vector<Row> streamed = AllRows(rows);
  ASSERT_EQ(streamed.size(), table.RecordCount());
  for (std::size_t i = 0; i < streamed.size(); ++i) EXPECT_EQ(streamed[i], table.Record(i)) << "row " << i;
}

TEST(TableRows, AreTheRowsOfOurOwnTableOverManyBlocks) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Ins.DB",
                   {{"Codigo", FieldType::Integer, 0, true},
                    {"Nombre", FieldType::String, 200},
                    {"Precio", FieldType::Float},
                    {"Alta", FieldType::Date}},
                   {{"", {"Codigo"}, true, true}, {"Nombre", {"Nombre"}}});
    Table& table = db.OpenTable("Ins");
    // Posted out of key order: the file keeps them in key order.
    for (std::int64_t i = 0; i < 3000; ++i) {
      const std::int64_t code = (i * 7919) % 3000 + 1;
      table.Append(
          {code, "Insumo " + std::to_string(code), code * 0.5, DateFromCivil(2020, 1, 1 + code % 28)});
    }
  }
  ExpectSameAsOpenTable(dir.path(), "Ins");
}

TEST(TableRows, OfAnEmptyTableAreNone) {
  test::ScratchDir dir;
  {
    Database db;
    db.Open(dir.path());
    db.CreateTable("Nut.DB", {{"Codigo", FieldType::Integer}}, {{"", {"Codigo"}, true, true}});
  }
  Database db;
  db.Open(dir.path(), true);
  TableRows rows(db, "Nut.DB");
  Row row;
  EXPECT_EQ(rows.RecordCount(), 0u);
  EXPECT_FALSE(rows.Next(row));
}

TEST(TableRows, OfATableThatIsNotThereAreRefused) {
  test::ScratchDir dir;
  Database db;
  db.Open(dir.path(), true);
  EXPECT_THROW(TableRows(db, "Nada.DB"), TableNotFound);
}

class SampleTableRows : public test::SampleTablesTest,
                        public ::testing::WithParamInterface<test::SampleTable> {};

TEST_P(SampleTableRows, AreTheRowsTheOpenTableGives) {
  const auto path = GetParam().Path();
  const std::string name = base::PathUtf8(path.filename());
  try {
    Database db;
    db.Open(path.parent_path(), true);
    db.OpenTable(name);
  } catch (const Error& error) {
    // The samples opening refuses are refused for what their headers,
    // blocks or family files say, which reading the rows reads too.
    Database db;
    db.Open(path.parent_path(), true);
    EXPECT_THROW(
        {
          TableRows rows(db, name);
          for (Row row; rows.Next(row);) {
          }
        },
        Error)
        << error.what();
    return;
  }
  ExpectSameAsOpenTable(path.parent_path(), name);
}

INSTANTIATE_TEST_SUITE_P(EveryTable, SampleTableRows, ::testing::ValuesIn(test::SampleTables()),
                         test::SampleTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SampleTableRows);

}  // namespace
}  // namespace travesa::paradox
