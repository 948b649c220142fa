// How many records a table can hold, checked against the files the engine
// builds: the capacity is written, one record more is refused.
#include "paradox/capacity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

// A table whose key is so wide that an index block holds three entries, so
// its capacity is small enough to fill in a test.
Table& CreateWideKeyTable(Database& db) {
  db.CreateTable("Ancha.DB", {{"A", FieldType::String, 255}, {"B", FieldType::String, 255}},
                 {{"", {"A", "B"}, true, true}});
  return db.OpenTable("Ancha.DB");
}

void AppendRecords(Table& table, std::size_t count) {
  for (std::size_t i = table.RecordCount(); i < count; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "%08zu", i);
    table.Append({std::string(key), std::string("b")});
  }
}

TEST(RecordCapacity, IsWhatTheBuiltFilesHoldAndNotOneMore) {
  test::ScratchDir dir;
  Database db;
  db.Open(dir.path());
  Table& table = CreateWideKeyTable(db);
  const std::size_t capacity = RecordCapacity(table);
  ASSERT_GT(capacity, 1000u);
  ASSERT_LT(capacity, 100000u);

  AppendRecords(table, capacity);
  EXPECT_NO_THROW(table.Flush());
  AppendRecords(table, capacity + 1);
  EXPECT_THROW(table.Flush(), TableFull);
}

TEST(RecordCapacity, ASecondaryIndexCanBeTheLimit) {
  test::ScratchDir dir;
  Database db;
  db.Open(dir.path());
  db.CreateTable(
      "Nom.DB",
      {{"Ins", FieldType::Integer}, {"Nut", FieldType::Integer}, {"Nombre", FieldType::String, 200}},
      {{"", {"Ins", "Nut"}, true, true}, {"Nombre", {"Nombre"}}});
  Table& table = db.OpenTable("Nom.DB");
  const std::size_t capacity = RecordCapacity(table);
  // The table alone would hold more: its secondary index, wide with the
  // name, fills first.
  ASSERT_LT(capacity, format::MaxRecordCount(4 + 4 + 200, 4 + 4));

  for (std::size_t i = 0; i <= capacity; ++i) {
    if (i == capacity) {
      EXPECT_NO_THROW(table.Flush());
    }
    table.Append(
        {static_cast<std::int64_t>(i / 1000), static_cast<std::int64_t>(i % 1000), std::string("x")});
  }
  EXPECT_THROW(table.Flush(), TableFull);
}

// The room asked of one count ends where the capacity does, for a table
// whose primary index is the limit and for one whose secondary index is,
// empty and with rows in it.
TEST(HasRoomFor, EndsExactlyAtTheCapacity) {
  test::ScratchDir dir;
  Database db;
  db.Open(dir.path());
  db.CreateTable("Nom.DB", {{"Ins", FieldType::Integer}, {"Nombre", FieldType::String, 240}},
                 {{"", {"Ins"}, true, true}, {"Nombre", {"Nombre"}}});
  for (Table* table : {&CreateWideKeyTable(db), &db.OpenTable("Nom.DB")}) {
    SCOPED_TRACE(table->Name());
    for (const std::size_t held : {std::size_t{0}, std::size_t{50}}) {
      for (std::size_t i = table->RecordCount(); i < held; ++i)
        table->Append(table->Name() == "Nom.DB" ? Row{static_cast<std::int64_t>(i), std::string("x")}
                                                : Row{std::to_string(i), std::string("b")});
      const std::size_t room = RecordCapacity(*table) - held;
      EXPECT_TRUE(HasRoomFor(*table, 0));
      EXPECT_TRUE(HasRoomFor(*table, room));
      EXPECT_FALSE(HasRoomFor(*table, room + 1));
    }
  }
}

TEST(RecordCapacity, AKeyOfTwoIntegersHoldsWhatALargeLegacyFileNeeds) {
  test::ScratchDir dir;
  Database db;
  db.Open(dir.path());
  db.CreateTable("Val.DB",
                 {{"Ins", FieldType::Integer}, {"Nut", FieldType::Integer}, {"Valor", FieldType::Float}},
                 {{"", {"Ins", "Nut"}, true, true}, {"Nut", {"Nut"}}});
  EXPECT_GT(RecordCapacity(db.OpenTable("Val.DB")), 1000000u);
}

TEST(RecordCapacity, RecordsOrKeysThatFitNoBlockGiveNone) {
  EXPECT_EQ(format::MaxRecordCount(0, 0), 0u);
  EXPECT_EQ(format::MaxRecordCount(3000, 0), 0u);
  EXPECT_EQ(format::MaxRecordCount(700, 700), 0u);          // two entries a block
  EXPECT_EQ(format::MaxRecordCount(10, 0), 0xFFFFu * 204);  // the data file's blocks alone
}

}  // namespace
}  // namespace travesa::paradox
