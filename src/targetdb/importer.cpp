#include "targetdb/importer.h"

#include <cstdint>
#include <utility>

#include "base/text_cut.h"
#include "targetdb/import_steps.h"

namespace travesa::targetdb {

ImportReport Importer::Import(const legacy::SourceModel& model, const std::string& today) {
  ImportReport report;
  ImportSteps steps(db_, model, report);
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
