#include "targetdb/importer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/message_text.h"
#include "base/stop_for_tests.h"
#include "base/text_cut.h"
#include "targetdb/import_steps.h"
#include "targetdb/messages.h"

namespace travesa::targetdb {

std::vector<TableRowCount> RowsToWrite(const legacy::SourceModel& model) {
  std::vector<TableRowCount> rows{{"Nut.DB", model.Nutrientes.size()},
                                  {"Ins.DB", model.Insumos.size()},
                                  {"Val.DB", 0},
                                  {"Cat.DB", model.Categorias.size()},
                                  {"MM.db", 0},
                                  {"MMI.db", 0},
                                  {"LR.db", 0},
                                  {"RIn.DB", 0},
                                  {"RNu.DB", 0},
                                  {"EI.db", 0},
                                  {"EN.db", 0}};
  auto add = [&](const char* table, std::size_t count) {
    for (auto& planned : rows)
      if (planned.table == table) planned.rows += count;
  };
  for (const auto& ingredient : model.Insumos) add("Val.DB", ingredient.Valores.size());
  for (const auto& category : model.Categorias) {
    add("MM.db", category.Mezclas.size());
    for (const auto& mix : category.Mezclas) add("MMI.db", mix.Valores.size());
    add("LR.db", category.ListasInsumos.size() + category.ListasNutrientes.size());
    for (const auto& list : category.ListasInsumos) add("RIn.DB", list.Restricciones.size());
    for (const auto& list : category.ListasNutrientes) add("RNu.DB", list.Restricciones.size());
    add("EI.db", category.RefInsumos.size());
    add("EN.db", category.RefNutrientes.size());
  }
  return rows;
}

namespace {

// Throws paradox::TableFull naming the first table without room.
void CheckRoom(paradox::Database& tables, const std::vector<TableRowCount>& rows_to_write) {
  for (const auto& [name, rows] : rows_to_write) {
    const paradox::Table& table = tables.OpenTable(name);
    const std::size_t capacity = paradox::RecordCapacity(table);
    const std::size_t room = capacity > table.RecordCount() ? capacity - table.RecordCount() : 0;
    if (rows > room)
      throw paradox::TableFull(base::WithNames(messages::kNoRoomForImport,
                                               {table.Name(), std::to_string(rows), std::to_string(room)}));
  }
}

}  // namespace

ImportResult Importer::Import(paradox::Database& tables, const legacy::SourceModel& model,
                              const std::string& today, const ImportProgress& progress) const {
  const std::vector<TableRowCount> planned = RowsToWrite(model);
  // Before any row is written: a source too big for the tables fails now,
  // not when the files are built at the end.
  CheckRoom(tables, planned);
  std::size_t rows_to_write = 0;
  for (const auto& table : planned) rows_to_write += table.rows;
  ImportResult result;
  ImportSteps steps(tables, model, result.report, [&] {
    if (!progress) return;
    std::size_t written = 0;
    for (const TableRowCount& count : result.report.rows_written) written += count.rows;
    progress(written, rows_to_write);
  });
  const legacy::CategoriaItem& defaults = steps.DefaultCategory();
  steps.ImportNutrients();
  base::StopHereForTests("writing-rows");
  steps.ImportIngredients();
  steps.ImportCategories();

  DbDescriptor& summary = result.summary;
  summary.Categoria = model.DefaultCategory + 1;
  summary.Precio = static_cast<std::int32_t>(steps.NutrientCode(defaults.PriceNutrient));
  summary.MS = static_cast<std::int32_t>(steps.NutrientCode(defaults.DryMatterNutrient));
  summary.Autor = kImportAuthor;
  summary.Comentario = base::CutToLength(kImportCommentPrefix + today, DbDescriptor::kMaxTextLength);
  return result;
}

void ApplyImportSummary(const DbDescriptor& summary, DbDescriptor& info) {
  info.Precio = summary.Precio;
  info.MS = summary.MS;
  info.Categoria = summary.Categoria;
  info.Autor = base::CutToLength(info.Autor + summary.Autor, DbDescriptor::kMaxTextLength);
  info.Comentario = base::CutToLength(summary.Comentario, DbDescriptor::kMaxTextLength);
}

}  // namespace travesa::targetdb
