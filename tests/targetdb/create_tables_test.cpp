/*
 * Checks the files that CreateTables, the seed functions and CreateNUTCLA leave in a folder. Each
 * test works in a ScratchDir of its own, runs the code there and reads the result back from disk,
 * through TableLayout for the structure or ReadPxTable for the records. kNewDatabase is the shared
 * list of what a new database must hold. A test that first puts a table in place does so through a
 * Database in an inner block, so that connection is gone before the code under test opens the same
 * files.
 */
#include <gtest/gtest.h>

#include <set>

#include "paradox/paradox.h"
#include "px_table.h"
#include "table_layout.h"
#include "targetdb/create_db.h"
#include "testing/scratch_dir.h"

namespace travesa::test {
namespace {

using targetdb::CreateNUTCLA;
using targetdb::CreateTables;

// A file name with the text TableLayout must give for it: the fields in order with their types,
// the number of key fields, then, where there are some, the required fields and the secondary
// indexes. Whole strings are compared, so order and spacing count.
struct ExpectedTable {
  const char* file_name;
  const char* layout;
};

// Written out from the product's table list, independently of the code;
// secondary indexes sorted by name.
const ExpectedTable kNewDatabase[] = {
    {"Val.DB", "Ins I, Nut I, Valor N; key 2 | Nut(Nut)"},
    {"Ins.DB", "Codigo +, Nombre A25, Redondeo A2, ItId I; key 1 | Nombre(Nombre)"},
    {"Nut.DB",
     "Codigo +, Nombre A25, Unidad A12, ItId I, Tipo I, Orden I; key 1 | Nombre(Nombre), Orden(Orden)"},
    {"LR.db",
     "Codigo +, Nombre A40, Cat I, MS I, Precio I, Cons N, TCO S, DefMS S, DefPx S, DefCon S, Ultima @, "
     "Valor N; "
     "key 1 | Cat(Cat), CatNom(Cat,Nombre), Nombre(Nombre)"},
    {"Cat.DB",
     "Codigo +, Nombre A25, MS I, Precio I, Cons N, TCO S, EnMS S, UsaCon S, UsaRel S; key 1 | "
     "Nombre(Nombre)"},
    {"RRN.db", "LR I, Codigo I, MinN1 N, MinN2 N, MaxN1 N, MaxN2 N; key 2 | required LR,Codigo,MinN1"},
    {"RIn.DB", "LR I, CNI I, Min N, Max N, Resul $; key 2 | required LR,CNI"},
    {"RNu.DB", "LR I, CNI I, Min N, Max N, Resul $; key 2 | required LR,CNI"},
    {"Rel.DB", "Codigo +, Nombre A25, Nut1 I, Nut2 I; key 1 | required Nut1,Nut2 | Nombre(Nombre)"},
    {"EN.db", "Cat I, CNI I; key 0"},
    {"MM.db",
     "Codigo +, Nombre A30, Cat I, EnMS I, MS I; key 1 | CatNom(Cat,Nombre), Nombre(Nombre), PorCat(Cat) ci"},
    {"MMI.db", "CMM I, CIns I, Valor N, Red S, DefRed L, Perc $, MS $; key 2 | PorValor(Valor,CMM) desc ci"},
    {"EI.db", "Cat I, CNI I; key 0"},
    {"TN.db", "Codigo I, Tipo A12; key 1"},
    {"TI.db", "Codigo +, Nombre A15; key 1 | Nombre(Nombre)"},
    {"RCI.db", "LR I, Ins I, Min N, Max N, TCO L; key 2 | required LR,Ins,TCO"},
    {"ER.db", "Cat I, Cod I; key 2"},
    {"DETDIE.db", "Die I, Ins I, Valor N; key 2"},
    {"DIETAS.db", "Codigo +, Nombre A30, Fecha D, Cant N, LoteId I; key 1 | LoteId(LoteId), Nombre(Nombre)"},
    {"LOTES.db", "Codigo +, Nombre A30, Precio I, Fecha D; key 1 | Nombre(Nombre)"},
};

// Kept out of kNewDatabase because CreateTables must not make NUTCLA.db; it comes from
// CreateNUTCLA.
const char kNutclaLayout[] = "Codigo +, Nombre A25, IdNut I; key 1 | Nombre(Nombre)";

// A record of two fields, as TN.db and TI.db have.
PxRecord Coded(long code, const std::string& text) { return {code, text}; }

// Opens the file afresh on each call, so it shows what is on disk at that moment.
std::vector<PxRecord> Rows(const ScratchDir& dir, const std::string& file_name) {
  return ReadPxTable(dir / file_name).records;
}

TEST(CreateTables, WritesEveryTableWithItsLayout) {
  ScratchDir dir;
  CreateTables(dir.path());
  for (const ExpectedTable& table : kNewDatabase) {
    SCOPED_TRACE(table.file_name);
    ASSERT_TRUE(std::filesystem::exists(dir / table.file_name));
    EXPECT_EQ(TableLayout(dir.path(), table.file_name), table.layout);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "NUTCLA.db"));
}

TEST(CreateTables, StartsWithTheSeedRowsAndOneLot) {
  ScratchDir dir;
  // The day is read on both sides of the call: a run that passes midnight may stamp the lot with
  // either one.
  const long before = paradox::Today().days;
  CreateTables(dir.path());
  const long after = paradox::Today().days;

  // TN.db has a plain integer key and starts at 0, while the self-counting Codigo of TI.db starts
  // at 1.
  EXPECT_EQ(Rows(dir, "TN.db"),
            (std::vector<PxRecord>{Coded(0, "Nutriente"), Coded(1, "Precio"), Coded(2, "Materia Seca"),
                                   Coded(3, Ansi("Energía")), Coded(4, Ansi("Proteína")),
                                   Coded(5, "Vitaminas"), Coded(6, "Minerales")}));
  EXPECT_EQ(Rows(dir, "TI.db"),
            (std::vector<PxRecord>{Coded(1, "Forraje"), Coded(2, "Proteico"), Coded(3, Ansi("Energético")),
                                   Coded(4, "Graso"), Coded(5, "Vit y Mineral."), Coded(6, "Otros")}));

  const std::vector<PxRecord> lots = Rows(dir, "LOTES.db");
  ASSERT_EQ(lots.size(), 1u);
  EXPECT_EQ(lots[0][0], PxValue{1L});
  EXPECT_EQ(lots[0][1], PxValue{Ansi("Genérico")});
  // Precio stays empty: a default PxValue is a field without a value, which is not the same as 0.
  EXPECT_EQ(lots[0][2], PxValue{});
  const long lot_day = std::get<long>(lots[0][3]);
  EXPECT_TRUE(lot_day == before || lot_day == after) << lot_day;

  // Tables outside this set must have no rows, so a new seed needs its file name added here.
  const std::set<std::string> seeded = {"TN.db", "TI.db", "LOTES.db"};
  for (const ExpectedTable& table : kNewDatabase) {
    if (seeded.count(table.file_name) == 0) {
      EXPECT_TRUE(Rows(dir, table.file_name).empty()) << table.file_name;
    }
  }
}

TEST(CreateTables, ReplacesATableThatIsAlreadyThere) {
  ScratchDir dir;
  {
    // The old Cat.DB differs in layout as well as in rows, so the checks tell a replaced file from
    // one that was merely emptied.
    paradox::Database db;
    db.Open(dir.path());
    db.CreateTable("Cat.DB", {{"Codigo", paradox::FieldType::Integer, 0, false}}, {});
    db.OpenTable("Cat.DB").Append({std::int64_t{5}});
  }
  CreateTables(dir.path());
  // Entry 4 is Cat.DB; an entry put in ahead of it in kNewDatabase would shift this index.
  EXPECT_EQ(TableLayout(dir.path(), "Cat.DB"), kNewDatabase[4].layout);
  EXPECT_TRUE(Rows(dir, "Cat.DB").empty());
}

TEST(CreateTables, FailsOnAMissingFolder) {
  ScratchDir dir;
  EXPECT_ANY_THROW(CreateTables(dir / "missing"));
}

TEST(SeedTables, AddNothingToATableThatHasRows) {
  ScratchDir dir;
  CreateTables(dir.path());
  {
    paradox::Database db;
    db.Open(dir.path());
    // Making TN.db again drops the seven rows CreateTables gave it, so row 42 is alone when SeedTN
    // runs.
    db.CreateTable(
        "TN.db",
        {{"Codigo", paradox::FieldType::Integer, 0, false}, {"Tipo", paradox::FieldType::String, 12, false}},
        {{"", {"Codigo"}, true, true, false, false}});
    db.OpenTable("TN.db").Append({std::int64_t{42}, std::string("Otro")});
  }
  targetdb::SeedTN(dir.path());
  EXPECT_EQ(Rows(dir, "TN.db"), (std::vector<PxRecord>{Coded(42, "Otro")}));

  // TI.db has its six rows from CreateTables already; a seeding that added to them would make 12.
  targetdb::SeedTI(dir.path());
  EXPECT_EQ(Rows(dir, "TI.db").size(), 6u);
}

// "NUTCLA.db" made through a connection of the folder's own.
void CreateNutclaIn(const std::filesystem::path& folder) {
  // The connection ends with this call, before a test reads the files.
  paradox::Database tables;
  tables.Open(folder);
  CreateNUTCLA(tables);
}

TEST(CreateNUTCLA, WritesThirteenRowsAfreshEachTime) {
  ScratchDir dir;
  CreateTables(dir.path());
  CreateNutclaIn(dir.path());
  // The second call must replace the first one's table: appending would leave 26 rows instead of
  // 13.
  CreateNutclaIn(dir.path());

  EXPECT_EQ(TableLayout(dir.path(), "NUTCLA.db"), kNutclaLayout);
  // The third name has 25 characters and fills the A25 field exactly.
  const std::vector<std::string> names = {"Materia Seca",
                                          "Precio",
                                          Ansi("Energía Neta de Lactación"),
                                          "Proteina cruda",
                                          "Calcio",
                                          Ansi("Fósforo"),
                                          "Fibra Detergente Neutra",
                                          "Magnesio",
                                          "Potasio",
                                          "Sodio",
                                          "Cloro",
                                          Ansi("Balance electrolítico"),
                                          "Azufre"};
  std::vector<PxRecord> expected;
  // Codigo runs from 1 to 13 in the order of the names, and IdNut is 1 in each row.
  for (std::size_t i = 0; i < names.size(); ++i) expected.push_back({long(i + 1), names[i], 1L});
  EXPECT_EQ(Rows(dir, "NUTCLA.db"), expected);
  EXPECT_EQ(Rows(dir, "TI.db").size(), 6u);  // the seeded table is left alone
}

TEST(CreateNUTCLA, SeedsAnEmptyTiTable) {
  ScratchDir dir;
  {
    // Here the folder holds nothing but an empty TI.db, so its six rows can come from CreateNUTCLA
    // alone.
    paradox::Database db;
    db.Open(dir.path());
    db.CreateTable("TI.db",
                   {{"Codigo", paradox::FieldType::AutoInc, 0, false},
                    {"Nombre", paradox::FieldType::String, 15, false}},
                   {{"", {"Codigo"}, true, true, false, false}});
  }
  CreateNutclaIn(dir.path());
  EXPECT_EQ(Rows(dir, "TI.db").size(), 6u);
}

}  // namespace
}  // namespace travesa::test
