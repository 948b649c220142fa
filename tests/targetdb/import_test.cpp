/*
 * Imports source models into a new database and checks the rows, summary and report that come out.
 * A test fills a SourceModel by hand, or writes a source to disk and reads it into one, then calls
 * FreshDatabase::Import, which closes the connection on success; Rows and Column then read the
 * table files. A throwing import skips that close, so tests that look at the tables afterwards
 * close the connection themselves. Source codes are not kept: rows are numbered from 1 in model
 * order and references translated to match. The last tests check the report's Spanish text.
 */
#include <gtest/gtest.h>

#include "fresh_database.h"
#include "mixit/mixit.h"
#include "paradox/paradox.h"
#include "px_table.h"
#include "samples/mixit_writer.h"
#include "samples/yaq_writer.h"

// Model items are written with designated initializers that name only what a
// case needs; the other collections are meant to stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace travesa::test {
namespace {

using legacy::CategoriaItem;
using legacy::InsumoItem;
using legacy::ListaRestrItem;
using legacy::MezclaItem;
using legacy::NutrienteItem;
using legacy::SourceModel;
using targetdb::ImportIssue;
using targetdb::ImportReport;

// Reads the file and not the connection, so what was imported must have been closed first. Keyed
// tables give their records in key order, which need not be the order of the source.
std::vector<PxRecord> Rows(const FreshDatabase& db, const std::string& table) {
  return ReadPxTable(db.Folder() / table).records;
}

// One field of each record, in record order, for tests where the others do not matter. The length
// counts too: a match with a one-item vector proves that no second row was written.
std::vector<PxValue> Column(const FreshDatabase& db, const std::string& table, const std::string& column) {
  const PxTable px = ReadPxTable(db.Folder() / table);
  std::vector<PxValue> values;
  for (std::size_t i = 0; i < px.records.size(); ++i) values.push_back(px.At(i, column));
  return values;
}

// Three nutrients 7, 9, 12; one category priced by 7 with dry matter 9 and
// one list restricting ingredient 40 to 0.1..0.5; ingredient 40 with values
// for nutrients 9 and 12.
void FillWorkedExample(SourceModel& model) {
  // The source codes have gaps, so a row that carried over 7, 9 or 12 instead of the new 1, 2 or 3
  // would show.
  model.Nutrientes = {{"Precio", "$/kg", 7}, {"Materia seca", "%", 9}, {Ansi("Proteína"), "%", 12}};
  // After the name come the number that goes to Redondeo, the code 40, and pairs of nutrient code
  // and value.
  model.Insumos = {{Ansi("Maíz"), 0, 40, {{9, 88.5}, {12, 9.25}}}};
  model.Categorias = {
      {.Codigo = 1,
       .PriceNutrient = 7,
       .DryMatterNutrient = 9,
       .Nombre = "Vacas",
       .Base = 1,
       .ListasInsumos = {{.Codigo = 1, .Nombre = "IBase", .Restricciones = {{40, 0.1, 0.5}}}}}};
  // An index from 0 into Categorias, whereas the summary's Categoria is a row code from 1.
  model.DefaultCategory = 0;
}

TEST(ImportModel, WorkedExample) {
  SourceModel model;
  FillWorkedExample(model);
  FreshDatabase db;
  const ImportReport report = db.Import(model);

  // Codigo, Nombre, Unidad, ItId, Tipo, Orden
  EXPECT_EQ(Rows(db, "Nut.DB"),
            (std::vector<PxRecord>{{1L, std::string("Precio"), std::string("$/kg"), 0L, 1L, 1L},
                                   {2L, std::string("Materia seca"), std::string("%"), 0L, 2L, 2L},
                                   {3L, Ansi("Proteína"), std::string("%"), 0L, 0L, 3L}}));
  // Redondeo is a text field, so the model's number 0 is expected as the string "0".
  EXPECT_EQ(Rows(db, "Ins.DB"), (std::vector<PxRecord>{{1L, Ansi("Maíz"), std::string("0"), 0L}}));
  // Ingredient 40 is now 1 and nutrients 9 and 12 are 2 and 3, so the source pair {9, 88.5}
  // becomes {1, 2, 88.5}.
  EXPECT_EQ(Rows(db, "Val.DB"), (std::vector<PxRecord>{{1L, 2L, 88.5}, {1L, 3L, 9.25}}));
  // Codigo, Nombre, MS, Precio, Cons, TCO, EnMS, UsaCon, UsaRel
  EXPECT_EQ(Rows(db, "Cat.DB"),
            (std::vector<PxRecord>{{1L, std::string("Vacas"), 2L, 1L, 0.0, 1L, 1L, 0L, 0L}}));
  // ... Ultima and Valor stay empty.
  EXPECT_EQ(Rows(db, "LR.db"), (std::vector<PxRecord>{{1L, std::string("IBase"), 1L, 2L, 1L, 0.0, 0L, 0L, 0L,
                                                       0L, PxValue{}, PxValue{}}}));
  EXPECT_EQ(Rows(db, "RIn.DB"), (std::vector<PxRecord>{{1L, 1L, 0.1, 0.5, PxValue{}}}));
  // The example has no mixes, nutrient lists or references, so these tables get no rows.
  for (const char* empty : {"MM.db", "MMI.db", "RNu.DB", "EI.db", "EN.db"}) {
    EXPECT_TRUE(Rows(db, empty).empty()) << empty;
  }

  // The summary speaks in the new codes: price nutrient 7 is row 1 and dry matter 9 is row 2.
  const targetdb::DbDescriptor& info = db.Summary();
  EXPECT_EQ(info.Categoria, 1);
  EXPECT_EQ(info.Precio, 1);
  EXPECT_EQ(info.MS, 2);
  EXPECT_EQ(info.Autor, "Halvane Travesa - ");
  EXPECT_EQ(info.Comentario, "Importado el 14/12/2026");
  EXPECT_EQ(info.Nombre, "");
  EXPECT_EQ(info.Ver, 0);

  EXPECT_EQ(report.RowsWritten("Nut.DB"), 3u);
  EXPECT_EQ(report.RowsWritten("Val.DB"), 2u);
  EXPECT_EQ(report.RowsWritten("RIn.DB"), 1u);
  // A table the import put nothing into can still be asked for, and counts 0.
  EXPECT_EQ(report.RowsWritten("MMI.db"), 0u);
  EXPECT_TRUE(report.items.empty());
}

TEST(ImportModel, UnknownCodesAreLeftOutOrWrittenAsZeroAndReported) {
  SourceModel model;
  model.Nutrientes = {{"A", "%", 1}};
  // Nutrient 99 is not in the model, and neither are 77, 66, 55, 44 and 33 below. Each collection
  // pairs such a code with a known one, whose row must still be written.
  model.Insumos = {{"I", 0, 10, {{1, 1.0}, {99, 2.0}}}};
  model.Categorias = {{.Nombre = "C",
                       .Mezclas = {{"M", {{10, 0.6}, {77, 0.4}}}},
                       .ListasInsumos = {{.Nombre = "IL", .Restricciones = {{10, 0, 1}, {66, 0, 1}}}},
                       .ListasNutrientes = {{.Nombre = "NL", .Restricciones = {{1, 2, 3}, {55, 2, 3}}}},
                       .RefInsumos = {{10}, {44}},
                       .RefNutrientes = {{1}, {33}}}};
  FreshDatabase db;
  const ImportReport report = db.Import(model);

  // The value of unknown nutrient 99 is kept under code 0. It comes first because the key sorts 0
  // before 1, though the source lists it second.
  EXPECT_EQ(Rows(db, "Val.DB"), (std::vector<PxRecord>{{1L, 0L, 2.0}, {1L, 1L, 1.0}}));
  // The mix loses ingredient 77 altogether, while the ingredient list keeps its unknown 66 as code
  // 0. The nutrient list and both reference tables leave their unknown codes out.
  EXPECT_EQ(Column(db, "MMI.db", "CIns"), (std::vector<PxValue>{1L}));
  EXPECT_EQ(Column(db, "RIn.DB", "CNI"), (std::vector<PxValue>{0L, 1L}));
  EXPECT_EQ(Column(db, "RNu.DB", "CNI"), (std::vector<PxValue>{1L}));
  EXPECT_EQ(Rows(db, "EI.db"), (std::vector<PxRecord>{{1L, 1L}}));
  EXPECT_EQ(Rows(db, "EN.db"), (std::vector<PxRecord>{{1L, 1L}}));

  using Item = targetdb::ImportReportItem;
  EXPECT_EQ(report.items.size(), 6u);
  // Compared as a sequence, so the order of the items is checked too: values, mixes, ingredient
  // restrictions, nutrient restrictions, then the two kinds of reference.
  const std::vector<std::pair<ImportIssue, std::uint16_t>> expected = {
      {ImportIssue::ValueNutrientUnknown, 99},         {ImportIssue::MixIngredientUnknown, 77},
      {ImportIssue::IngredientRestrictionUnknown, 66}, {ImportIssue::NutrientRestrictionUnknown, 55},
      {ImportIssue::IngredientReferenceUnknown, 44},   {ImportIssue::NutrientReferenceUnknown, 33}};
  std::vector<std::pair<ImportIssue, std::uint16_t>> actual;
  for (const Item& item : report.items) actual.emplace_back(item.issue, item.source_code);
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(report.items[1].owner, "M");
  EXPECT_EQ(report.items[1].category, "C");
  EXPECT_EQ(report.items[1].table, "MMI.db");
  // 77, 55, 44 and 33 have no row; 99 and 66 were written with code 0 and do not count as left
  // out.
  EXPECT_EQ(report.LeftOutCount(), 4u);
}

TEST(ImportModel, DuplicateKeysInGuardedTablesAreDroppedAndReported) {
  SourceModel model;
  model.Nutrientes = {{"A", "%", 1}};
  model.Insumos = {{"I", 0, 10, {}}};
  // Each pair repeats a code with different amounts, so the amount found in the table tells which
  // of the two rows was kept.
  model.Categorias = {{.Nombre = "C",
                       .Mezclas = {{"M", {{10, 0.6}, {10, 0.4}}}},
                       .ListasInsumos = {{.Nombre = "IL", .Restricciones = {{10, 0, 1}, {10, 0, 2}}}},
                       .ListasNutrientes = {{.Nombre = "NL", .Restricciones = {{1, 2, 3}, {1, 4, 5}}}}}};
  FreshDatabase db;
  const ImportReport report = db.Import(model);

  // The first row of a key stays: a value of 0.6 and not 0.4, a maximum of 1 and not 2, a minimum
  // of 2 and not 4.
  EXPECT_EQ(Column(db, "MMI.db", "Valor"), (std::vector<PxValue>{0.6}));
  EXPECT_EQ(Column(db, "RIn.DB", "Max"), (std::vector<PxValue>{1.0}));
  EXPECT_EQ(Column(db, "RNu.DB", "Min"), (std::vector<PxValue>{2.0}));
  ASSERT_EQ(report.items.size(), 3u);
  for (const auto& item : report.items) EXPECT_EQ(item.issue, ImportIssue::DuplicateKey) << item.table;
  // The dropped row is not counted as written.
  EXPECT_EQ(report.RowsWritten("MMI.db"), 1u);
}

// Two unknown ingredient codes in one list make the same row of code 0: the
// first is written, the second is left out, and each is reported once.
TEST(ImportModel, TwoUnknownIngredientRestrictionsAreEachReportedOnce) {
  SourceModel model;
  model.Nutrientes = {{"A", "%", 1}};
  model.Insumos = {{"I", 0, 10, {}}};
  model.Categorias = {
      {.Nombre = "C", .ListasInsumos = {{.Nombre = "IL", .Restricciones = {{7, 0, 1}, {8, 0, 2}}}}}};
  FreshDatabase db;
  const ImportReport report = db.Import(model);

  EXPECT_EQ(Column(db, "RIn.DB", "CNI"), (std::vector<PxValue>{0L}));
  std::vector<std::pair<ImportIssue, std::uint16_t>> actual;
  for (const auto& item : report.items) actual.emplace_back(item.issue, item.source_code);
  // Code 8 is reported as a duplicate and not as unknown: its row would have the same key, list 1
  // and code 0, as the one made from 7.
  EXPECT_EQ(actual, (std::vector<std::pair<ImportIssue, std::uint16_t>>{
                        {ImportIssue::IngredientRestrictionUnknown, 7}, {ImportIssue::DuplicateKey, 8}}));
}

TEST(ImportModel, DuplicateNutrientValueEndsTheImport) {
  SourceModel model;
  model.Nutrientes = {{"A", "%", 1}};
  // Both values would have the key (1, 1) in Val.DB. Here the second is not dropped, as it is in
  // the mix and restriction tables: the violation ends the import.
  model.Insumos = {{"I", 0, 10, {{1, 1.0}, {1, 2.0}}}};
  model.Categorias = {{.Nombre = "C"}};
  FreshDatabase db;
  EXPECT_THROW(db.Import(model), paradox::KeyViolation);
  EXPECT_EQ(db.Summary().Autor, "");  // no summary for a failed import
}

TEST(ImportModel, RestrictionMaximaAndCutTexts) {
  SourceModel model;
  model.Nutrientes = {{"A", "%", 1}};
  // As text, -12 has three characters and Redondeo holds two, so "-1" is what remains; 2 fits.
  model.Insumos = {{"I", -12, 10, {}}, {"J", 2, 11, {}}};
  // Each name is five characters longer than its field: 30 for 25, 45 for 40 and 35 for 30.
  const std::string category_name(30, 'c');
  const std::string list_name = "I" + std::string(44, 'l');
  const std::string mix_name(35, 'm');
  model.Categorias = {{.Nombre = category_name,
                       .Mezclas = {{mix_name, {}}},
                       .ListasInsumos = {{.Nombre = list_name, .Restricciones = {{10, 0.2, 0}}}},
                       .ListasNutrientes = {{.Nombre = "N", .Restricciones = {{1, 0.3, 0}}}}}};
  FreshDatabase db;
  db.Import(model);

  EXPECT_EQ(Column(db, "Ins.DB", "Redondeo"), (std::vector<PxValue>{std::string("-1"), std::string("2")}));
  EXPECT_EQ(Column(db, "Cat.DB", "Nombre"), (std::vector<PxValue>{category_name.substr(0, 25)}));
  EXPECT_EQ(Column(db, "MM.db", "Nombre"), (std::vector<PxValue>{mix_name.substr(0, 30)}));
  EXPECT_EQ(Column(db, "LR.db", "Nombre"), (std::vector<PxValue>{list_name.substr(0, 40), std::string("N")}));
  // A maximum of 0 is written as 0 for an ingredient restriction, but leaves the field empty for a
  // nutrient one in the next check.
  EXPECT_EQ(Rows(db, "RIn.DB"), (std::vector<PxRecord>{{1L, 1L, 0.2, 0.0, PxValue{}}}));
  // The list code is 2 because ingredient and nutrient lists share LR.db and its numbering.
  EXPECT_EQ(Rows(db, "RNu.DB"), (std::vector<PxRecord>{{2L, 1L, 0.3, PxValue{}, PxValue{}}}));
}

TEST(ImportModel, DefaultCategoryNotFirstAndOneMixPerCategory) {
  SourceModel model;
  model.Nutrientes = {{"A", "%", 1}, {"B", "%", 2}, {"C", "%", 3}};
  model.Insumos = {{"I", 0, 10, {}}};
  model.Categorias = {
      {.PriceNutrient = 1, .DryMatterNutrient = 2, .Nombre = "Primera", .Mezclas = {{"M1", {{10, 1}}}}},
      {.PriceNutrient = 3, .DryMatterNutrient = 3, .Nombre = "Segunda", .Mezclas = {{"M2", {{10, 2}}}}}};
  // Index 1 is "Segunda", and its nutrient 3 alone gets a type; nutrients 1 and 2, which "Primera"
  // uses, keep Tipo 0.
  model.DefaultCategory = 1;
  FreshDatabase db;
  db.Import(model);

  // Price and dry matter are the same nutrient: it is typed as price.
  EXPECT_EQ(Column(db, "Nut.DB", "Tipo"), (std::vector<PxValue>{0L, 0L, 1L}));
  // Mix codes run on across categories: M2 is the first mix of its category, yet gets code 2. The
  // third field holds the category.
  EXPECT_EQ(Rows(db, "MM.db"), (std::vector<PxRecord>{{1L, std::string("M1"), 1L, 0L, PxValue{}},
                                                      {2L, std::string("M2"), 2L, 0L, PxValue{}}}));
  // The first field is the mix's code, which ties each ingredient row to the right mix in MM.db.
  EXPECT_EQ(Rows(db, "MMI.db"), (std::vector<PxRecord>{{1L, 1L, 1.0, -4L, 1L, PxValue{}, PxValue{}},
                                                       {2L, 1L, 2.0, -4L, 1L, PxValue{}, PxValue{}}}));
  const targetdb::DbDescriptor& info = db.Summary();
  EXPECT_EQ(info.Categoria, 2);
  EXPECT_EQ(info.Precio, 3);
  EXPECT_EQ(info.MS, 3);
  // Each category row keeps its own price nutrient, whichever category is the default.
  EXPECT_EQ(Column(db, "Cat.DB", "Precio"), (std::vector<PxValue>{1L, 3L}));
}

TEST(ImportModel, SourceWithoutCategoriesWritesNothing) {
  SourceModel model;
  // With an ingredient there to be written, an empty Ins.DB shows that the refusal came before the
  // rows.
  model.Insumos = {{"I", 0, 10, {}}};
  FreshDatabase db;
  // Caught by hand because the text is checked as well as the type; FAIL is reached only if
  // nothing was thrown.
  try {
    db.Import(model);
    FAIL() << "imported a source without categories";
  } catch (const targetdb::ImportError& e) {
    EXPECT_STREQ(e.what(), "El archivo no contiene categorías");
  }
  // The import threw before its own Close, so the connection is closed here before the files are
  // read.
  db.Tables().Close();
  EXPECT_TRUE(Rows(db, "Ins.DB").empty());
  EXPECT_EQ(db.Summary().Autor, "");
}

// A source whose values the tables cannot hold is refused before any row is
// written, not when the files are built after the whole import.
TEST(ImportModel, ASourceTooBigForItsTablesIsRefusedBeforeAnyRow) {
  SourceModel model;
  FillWorkedExample(model);
  FreshDatabase db;
  // Asked of the table itself, so the test follows the real limit instead of a number written
  // here.
  const std::size_t capacity = paradox::RecordCapacity(db.Tables().OpenTable("Val.DB"));
  // The two values already there count towards capacity + 1. The added ones all repeat nutrient 9,
  // which would be a KeyViolation once rows were written; getting TableFull instead shows that the
  // count is checked first.
  model.Insumos[0].Valores.resize(capacity + 1, {9, 1.0});
  try {
    db.Import(model);
    FAIL() << "imported more values than Val.DB holds";
  } catch (const paradox::TableFull& e) {
    EXPECT_EQ(std::string(e.what()), "La tabla \"Val.DB\" está llena: harían falta " +
                                         std::to_string(capacity + 1) + " filas y caben " +
                                         std::to_string(capacity) + ".");
  }
  db.Tables().Close();
  // The three nutrients would have fitted, yet Nut.DB is empty too: the whole source is measured
  // before the first table is filled.
  EXPECT_TRUE(Rows(db, "Nut.DB").empty());
  EXPECT_TRUE(Rows(db, "Val.DB").empty());
}

TEST(ImportModel, RowsToWriteCountsEveryTableTheImportWrites) {
  SourceModel model;
  FillWorkedExample(model);
  // The worked example has no mix; this one gives MM.db and MMI.db a row each to count.
  model.Categorias[0].Mezclas = {{"Mezcla", {{40, 1.0}}}};
  FreshDatabase db;
  const ImportReport report = db.Import(model);
  // The forecast, made from the model alone, must agree table by table with what the import
  // reported.
  for (const auto& [table, rows] : targetdb::RowsToWrite(model))
    EXPECT_EQ(report.RowsWritten(table), rows) << table;
}

TEST(ImportModel, RefusesADatabaseThatIsNotEmpty) {
  SourceModel model;
  FillWorkedExample(model);
  FreshDatabase db;
  // One row of empty values, as many as Nut.DB has fields, is enough for a refusal. It goes in
  // through the connection the import then uses, so no close is needed in between.
  db.Tables().OpenTable("Nut.DB").Append(paradox::Row(6));
  EXPECT_THROW(db.Import(model), targetdb::ImportError);
}

TEST(ImportModel, CommentIsCutToFiftyCharacters) {
  SourceModel model;
  FillWorkedExample(model);
  FreshDatabase db;
  db.Import(model, std::string(60, '9'));
  // "Importado el " takes 13 of the 50 characters, which leaves 37 for the date text.
  EXPECT_EQ(db.Summary().Comentario, "Importado el " + std::string(37, '9'));
}

TEST(ImportSummary, GoesIntoTheDescriptorOfTheDatabaseImportedInto) {
  // Only the fields an import sets are filled, so copying the whole summary would overwrite the
  // Nombre, Password and Ver checked at the end.
  targetdb::DbDescriptor summary;
  summary.Precio = 3;
  summary.MS = 4;
  summary.Categoria = 2;
  summary.Autor = "Halvane Travesa - ";
  summary.Comentario = "Importado el 14/12/2026";
  targetdb::DbDescriptor info;
  info.Nombre = "Granja";
  // Forty characters leave room for ten of the eighteen in the summary's Autor.
  info.Autor = std::string(40, 'a');
  info.Comentario = "Creado por";
  info.Password = 7;
  info.Ver = 10300400;

  targetdb::ApplyImportSummary(summary, info);
  EXPECT_EQ(info.Precio, 3);
  EXPECT_EQ(info.MS, 4);
  EXPECT_EQ(info.Categoria, 2);
  EXPECT_EQ(info.Autor, std::string(40, 'a') + "Halvane Tr");  // appended, cut to fifty characters
  // Comentario is replaced, whereas Autor is added to.
  EXPECT_EQ(info.Comentario, "Importado el 14/12/2026");
  // The rest stays the database's own.
  EXPECT_EQ(info.Nombre, "Granja");
  EXPECT_EQ(info.Password, 7);
  EXPECT_EQ(info.Ver, 10300400);
}

TEST(ReadAndImport, LegacyFileWorkedExample) {
  SourceModel model;
  FillWorkedExample(model);
  // The worked example goes through a file this time, so reader and importer together must reach
  // the same rows as the model alone.
  YaqFixture fixture;
  fixture.nutrientes = model.Nutrientes;
  fixture.insumos = model.Insumos;
  fixture.categorias = model.Categorias;
  fixture.categorias[0].ListasInsumos[0].Nombre = "Base";  // the reader puts the I in front
  // The file gives the default category as 1 where the model holds the index 0.
  fixture.default_categoria = 1;

  FreshDatabase db;
  const std::filesystem::path file = db.Folder() / "granja.YAQ";
  WriteFile(file, WriteYaq(fixture).bytes());
  db.Import(legacy::ReadYaqFile(file));

  // Tipo is 1 for the price nutrient, 2 for dry matter and 0 for the others.
  EXPECT_EQ(Column(db, "Nut.DB", "Tipo"), (std::vector<PxValue>{1L, 2L, 0L}));
  EXPECT_EQ(Rows(db, "Val.DB"), (std::vector<PxRecord>{{1L, 2L, 88.5}, {1L, 3L, 9.25}}));
  EXPECT_EQ(Rows(db, "LR.db")[0][1], PxValue{std::string("IBase")});
  EXPECT_EQ(Rows(db, "RIn.DB"), (std::vector<PxRecord>{{1L, 1L, 0.1, 0.5, PxValue{}}}));
  EXPECT_EQ(db.Summary().Categoria, 1);
  EXPECT_EQ(db.Summary().Precio, 1);
  EXPECT_EQ(db.Summary().MS, 2);
}

TEST(ReadAndImport, LegacyFileWithoutCategoriesIsRefusedBeforeAnyRow) {
  SourceModel model;
  FillWorkedExample(model);
  // Its categorias stay empty; the outcome must be the same ImportError and text as for a
  // hand-built model without categories.
  YaqFixture fixture;
  fixture.nutrientes = model.Nutrientes;
  fixture.insumos = model.Insumos;

  FreshDatabase db;
  const std::filesystem::path file = db.Folder() / "sin-categorias.YAQ";
  WriteFile(file, WriteYaq(fixture).bytes());
  try {
    db.Import(legacy::ReadYaqFile(file));
    FAIL() << "imported a file without categories";
  } catch (const targetdb::ImportError& e) {
    EXPECT_STREQ(e.what(), "El archivo no contiene categorías");
  }
  db.Tables().Close();
  EXPECT_TRUE(Rows(db, "Nut.DB").empty());
  EXPECT_TRUE(Rows(db, "Ins.DB").empty());
}

TEST(ReadAndImport, MixitFolderBecomesOneCategory) {
  FreshDatabase db;
  const std::filesystem::path folder = db.Folder() / "mixit";
  // WriteFile does not make folders, so this one must exist before the two files are written.
  std::filesystem::create_directory(folder);
  // Slots 2, 3 and 4: the reader's category prices by 2 with dry matter 3.
  WriteFile(folder / "NUTRIENT.DAT",
            NutrientFile({{"INGREDIENT", ""}, {"Precio", "$"}, {"MS", "%"}, {"Proteina", "%"}}));
  // The feed has values for slots 2 and 4 and none for 3. Slots 2 to 4 become nutrients 1 to 3, so
  // Val.DB gets rows for 1 and 3 only.
  WriteFile(folder / "FEED.DAT",
            FeedRecord("Maiz", '1', {{2, EncodeMixitNumber(3.0f)}, {4, EncodeMixitNumber(9.0f)}}));
  db.Import(mixit::ReadMixitFolder(folder));

  EXPECT_EQ(Column(db, "Nut.DB", "Tipo"), (std::vector<PxValue>{1L, 2L, 0L}));
  EXPECT_EQ(Rows(db, "Cat.DB"),
            (std::vector<PxRecord>{{1L, std::string("Importado de Mixit"), 2L, 1L, 0.0, 0L, 0L, 0L, 0L}}));
  EXPECT_EQ(Rows(db, "Val.DB"), (std::vector<PxRecord>{{1L, 1L, 3.0}, {1L, 3L, 9.0}}));
  // The one category refers to the ingredient and to all three nutrients, including the one the
  // feed has no value for.
  EXPECT_EQ(Rows(db, "EI.db"), (std::vector<PxRecord>{{1L, 1L}}));
  EXPECT_EQ(Rows(db, "EN.db"), (std::vector<PxRecord>{{1L, 1L}, {1L, 2L}, {1L, 3L}}));
  EXPECT_EQ(db.Summary().Categoria, 1);
  EXPECT_EQ(db.Summary().Precio, 1);
  EXPECT_EQ(db.Summary().MS, 2);
}

TEST(ImportReport, DescribesRowsAndItemsInSpanish) {
  targetdb::ImportReport report;
  report.rows_written = {{"Nut.DB", 3}, {"MMI.db", 1}};
  // The fields are issue, table, category, owner and source code. The two issues come under
  // different headings: the row left out under "No importados", the one written with code 0 under
  // "Importados sin correspondencia".
  report.items = {{ImportIssue::MixIngredientUnknown, "MMI.db", "Vacas", Ansi("Mezcla ñ"), 77},
                  {ImportIssue::IngredientRestrictionUnknown, "RIn.DB", "Vacas", "IBase", 66}};
  EXPECT_EQ(
      targetdb::DescribeImportReport(report),
      (std::vector<std::string>{
          "Filas escritas:", "  Nut.DB (nutrientes): 3", "  MMI.db (insumos de mezclas): 1",
          "No importados (1):",
          "  MMI.db: categoría \"Vacas\", \"Mezcla ñ\", código 77: valor de mezcla de un insumo inexistente",
          "Importados sin correspondencia (1):",
          "  RIn.DB: categoría \"Vacas\", \"IBase\", código 66: restricción de un insumo inexistente, "
          "escrita "
          "con código 0"}));
}

// A big import repeats the same line: it comes once, with its count, and
// the counts are grouped as Spanish writes them.
TEST(ImportReport, GroupsRepeatedLinesAndBigCounts) {
  targetdb::ImportReport report;
  report.rows_written = {{"Val.DB", 460804}};
  // Two items name Trigo and the other 1198 Maíz. Their category is empty, and the lines then
  // leave that part out. The escape \xED ends at the z, which is no hex digit, and the byte must
  // come out as the í of the expected text.
  for (int i = 0; i < 1200; ++i)
    report.items.push_back(
        {ImportIssue::ValueNutrientUnknown, "Val.DB", "", i < 2 ? "Trigo" : "Ma\xEDz", 99});
  // The heading counts the 1200 items, not the two lines they fold into, and Trigo stays ahead of
  // Maíz as in the items.
  EXPECT_EQ(
      targetdb::DescribeImportReport(report),
      (std::vector<std::string>{
          "Filas escritas:", "  Val.DB (valores de nutrientes): 460.804",
          "Importados sin correspondencia (1.200):",
          "  Val.DB: \"Trigo\", código 99: valor de un nutriente inexistente, escrito con código 0 (2 veces)",
          "  Val.DB: \"Maíz\", código 99: valor de un nutriente inexistente, escrito con código 0 (1.198 "
          "veces)"}));
}

}  // namespace
}  // namespace travesa::test
