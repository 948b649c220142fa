#include "targetdb/importer.h"

#include <cstdint>
#include <utility>

#include "base/text_cut.h"
#include "targetdb/import_steps.h"

namespace travesa::targetdb {

std::size_t RowsToWrite(const legacy::SourceModel& model) {
  std::size_t rows = model.Nutrientes.size() + model.Insumos.size();
  for (const auto& ingredient : model.Insumos) rows += ingredient.Valores.size();
  for (const auto& category : model.Categorias) {
    rows += 1 + category.Mezclas.size() + category.RefInsumos.size() + category.RefNutrientes.size();
    for (const auto& mix : category.Mezclas) rows += mix.Valores.size();
    for (const auto* lists : {&category.ListasInsumos, &category.ListasNutrientes})
      for (const auto& list : *lists) rows += 1 + list.Restricciones.size();
  }
  return rows;
}

ImportReport Importer::Import(const legacy::SourceModel& model, const std::string& today,
                              const ImportProgress& progress) {
  ImportReport report;
  const std::size_t rows_to_write = RowsToWrite(model);
  ImportSteps steps(db_, model, report, [&] {
    if (!progress) return;
    std::size_t written = 0;
    for (const TableRowCount& count : report.rows_written) written += count.rows;
    progress(written, rows_to_write);
  });
  const legacy::CategoriaItem& defaults = steps.DefaultCategory();
  steps.ImportNutrients();
  steps.ImportIngredients();
  steps.ImportCategories();

  DbDescriptor summary;
  summary.Categoria = model.DefaultCategory + 1;
  summary.Precio = static_cast<std::int32_t>(steps.NutrientCode(defaults.PriceNutrient));
  summary.MS = static_cast<std::int32_t>(steps.NutrientCode(defaults.DryMatterNutrient));
  summary.Autor = kImportAuthor;
  summary.Comentario = base::CutToLength(kImportCommentPrefix + today, DbDescriptor::kMaxTextLength);
  summary_ = std::move(summary);
  return report;
}

void ApplyImportSummary(const DbDescriptor& summary, DbDescriptor& info) {
  info.Precio = summary.Precio;
  info.MS = summary.MS;
  info.Categoria = summary.Categoria;
  info.Autor = base::CutToLength(info.Autor + summary.Autor, DbDescriptor::kMaxTextLength);
  info.Comentario = base::CutToLength(summary.Comentario, DbDescriptor::kMaxTextLength);
}

}  // namespace travesa::targetdb
