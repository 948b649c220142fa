#include "targetdb/importer.h"

#include <cstdint>
#include <utility>

#include "targetdb/import_steps.h"

namespace travesa::targetdb {

ImportReport Importer::Import(const legacy::SourceModel& model, const std::string& today) {
  ImportReport report;
  ImportSteps steps(db_, model, report);
  steps.CheckDefaultCategory();
  steps.ImportNutrients();
  steps.ImportIngredients();
  steps.ImportCategories();

  const legacy::CategoriaItem& defaults = model.Categorias.at(model.DefaultCategory);
  DbDescriptor summary;
  summary.Categoria = model.DefaultCategory + 1;
  summary.Precio = static_cast<std::int32_t>(steps.NutrientCode(defaults.PriceNutrient));
  summary.MS = static_cast<std::int32_t>(steps.NutrientCode(defaults.DryMatterNutrient));
  summary.Autor = kImportAuthor;
  summary.Comentario = (kImportCommentPrefix + today).substr(0, DbDescriptor::kMaxTextLength);
  summary_ = std::move(summary);
  return report;
}

}  // namespace travesa::targetdb
