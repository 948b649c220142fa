// An index file that no longer fits its table (the engine leaves them after
// a restructure) does not stop the table from opening: reading sets it
// aside with a note, and the next write rebuilds it from the data or, when
// its definition is lost, removes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "paradox/header_offsets.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

// "Ins.DB" keyed on Codigo, with Nombre and an index on ItId (Ins.X03).
void CreateIndexedTable(const fs::path& folder) {
  Database db;
  db.Open(folder);
  db.CreateTable(
      "Ins.DB",
      {{"Codigo", FieldType::Integer}, {"Nombre", FieldType::String, 10}, {"ItId", FieldType::Integer}},
      {{"", {"Codigo"}, true, true}, {"ItId", {"ItId"}}});
  Table& table = db.OpenTable("Ins");
  for (std::int64_t i = 1; i <= 3; ++i) table.Append({i, std::string("n") + std::to_string(i), 10 - i});
}

// The .X file's index field made to name field 2 (Alpha, not its type), and
// its field name in the header replaced, as `name_in_file` says.
void MakeStale(const fs::path& x, const std::string& name_in_file) {
  std::string bytes = test::ReadFile(x);
  auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
  const std::size_t numbers_at =
      format::header::kDataHeaderAt + base::GetU16LE(h + format::header::kFieldNumbersOffsetAt);
  base::PutU16LE(h + numbers_at, 2);
  const std::size_t name_at = bytes.find(std::string("ItId\0", 5));
  ASSERT_NE(name_at, std::string::npos);
  ASSERT_EQ(name_in_file.size(), 4u);
  bytes.replace(name_at, 4, name_in_file);
  test::WriteFile(x, bytes);
}

bool HasIndex(const Table& table, const std::string& name) {
  const auto& indexes = table.Indexes();
  return std::any_of(indexes.begin(), indexes.end(), [&](const IndexDef& i) { return i.name == name; });
}

struct StaleCase {
  const char* label;
  const char* name_in_file;  // the index field's name in the .X header
  bool recovered;            // found again by that name
  const char* note;
};

void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.label; }

class StaleIndex : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleIndex, IsSetAsideWithANoteAndMendedOnRewrite) {
  test::ScratchDir dir;
  CreateIndexedTable(dir.path());
  MakeStale(dir / "Ins.X03", GetParam().name_in_file);
  {
    Database db;
    db.Open(dir.path());
    Table& table = db.OpenTable("Ins");
    EXPECT_EQ(table.Notes(), std::vector<std::string>{GetParam().note});
    EXPECT_EQ(HasIndex(table, "ItId"), GetParam().recovered);
    ASSERT_EQ(table.RecordCount(), 3u);
    EXPECT_EQ(table.Record(2)[2], Value(std::int64_t{7}));
    table.Append({std::int64_t{4}, std::string("n4"), std::int64_t{6}});
  }
  EXPECT_EQ(fs::exists(dir / "Ins.X03"), GetParam().recovered);
  EXPECT_EQ(fs::exists(dir / "Ins.Y03"), GetParam().recovered);
  if (GetParam().recovered) {
    EXPECT_EQ(format::ReadParadoxFile(test::ReadFile(dir / "Ins.X03"), "x").record_count, 4u);
  }
  Database reopened;
  reopened.Open(dir.path(), true);
  EXPECT_EQ(reopened.OpenTable("Ins").Notes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleIndex,
    ::testing::Values(
        StaleCase{
            "FieldFoundByName", "ItId", true,
            "El índice \"ItId\" (Ins.X03) de la tabla \"Ins.DB\" no corresponde a la tabla: no se usa al "
            "leerla y se reconstruye a partir de los datos al escribirla."},
        StaleCase{"FieldLost", "Nada", false,
                  "El índice Ins.X03 de la tabla \"Ins.DB\" no corresponde a la tabla y no se puede "
                  "reconstruir: no se usa al leerla y se borra al escribirla."}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace travesa::paradox
