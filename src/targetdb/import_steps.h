#pragma once
// The steps that write a model read from a source into the tables of a
// fresh database: nutrients, ingredients with their values, then categories
// with their mixes, restriction lists and references.

#include <cstdint>
#include <functional>
#include <string>

#include "legacy/source_model.h"
#include "paradox/paradox.h"
#include "targetdb/import_report.h"
#include "targetdb/table_writer.h"

namespace travesa::targetdb {

class ImportSteps {
 public:
  // after_item runs after each nutrient, ingredient (with its values) and
  // category (with its tables) is written; may be empty.
  ImportSteps(paradox::Database& db, const legacy::SourceModel& model, ImportReport& report,
              std::function<void()> after_item = {})
      : db_(db),
        model_(model),
        report_(report),
        after_item_(std::move(after_item)),
        nutrient_positions_(model.Nutrientes),
        ingredient_positions_(model.Insumos) {}

  // The model's default category. Raises ImportError when the model has no
  // category or none at its default: without the default category no
  // nutrient can be typed, so nothing is written.
  const legacy::CategoriaItem& DefaultCategory() const;

  void ImportNutrients();
  void ImportIngredients();
  // A category's price and dry matter nutrients are written with their
  // codes in the new database.
  void ImportCategories();

  // A nutrient's code in the new database: the position of the first nutrient
  // with that source code plus one, or 0 when none has it.
  std::int64_t NutrientCode(std::uint16_t source_code) const;

 private:
  // The same for an ingredient.
  std::int64_t IngredientCode(std::uint16_t source_code) const;

  struct CategoryTables;
  // A category's price and dry matter nutrients as codes of the new database.
  struct CategoryNutrients {
    std::int64_t price = 0;
    std::int64_t dry_matter = 0;
  };
  static std::int64_t AppendList(TableWriter& lr, const CategoryNutrients& nutrients,
                                 const legacy::ListaRestrItem& list, std::int64_t category_code);
  void ImportMixes(CategoryTables& tables, const legacy::CategoriaItem& category, std::int64_t category_code);
  void ImportIngredientLists(CategoryTables& tables, const legacy::CategoriaItem& category,
                             const CategoryNutrients& nutrients, std::int64_t category_code);
  void ImportNutrientLists(CategoryTables& tables, const legacy::CategoriaItem& category,
                           const CategoryNutrients& nutrients, std::int64_t category_code);
  void ImportReferences(CategoryTables& tables, const legacy::CategoriaItem& category,
                        std::int64_t category_code);

  // Posts a row to "MMI.db", "RIn.DB" or "RNu.DB"; a row whose key is already
  // there is left out and reported instead of ending the import. True when
  // the row was written.
  bool AppendUnlessDuplicate(TableWriter& writer, const paradox::Row& values,
                             const legacy::CategoriaItem& category, const std::string& owner,
                             std::uint16_t source_code);
  void AfterItem() const {
    if (after_item_) after_item_();
  }
  void Note(ImportIssue issue, const std::string& table, const std::string& category,
            const std::string& owner, std::uint16_t source_code);

  paradox::Database& db_;
  const legacy::SourceModel& model_;
  ImportReport& report_;
  std::function<void()> after_item_;
  legacy::CodigoIndex nutrient_positions_;
  legacy::CodigoIndex ingredient_positions_;
};

}  // namespace travesa::targetdb
