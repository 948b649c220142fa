#pragma once
// Small import sources for the job tests: a legacy ".YAQ" file whose
// nutrient names carry a tag (so each database shows which file it came
// from) and a Mixit folder.

#include <filesystem>
#include <string>

#include "samples/mixit_writer.h"
#include "samples/yaq_writer.h"
#include "testing/scratch_dir.h"

namespace travesa::test {

inline void WriteYaqFile(const std::filesystem::path& path, const std::string& tag) {
  YaqFixture f;
  f.nutrientes = {{"Precio " + tag, "$/t", 7}, {"Materia seca", "%", 9}, {"Prote\xEDna", "%", 12}};
  legacy::InsumoItem maiz{"Ma\xEDz", 2, 40, {{9, 88.0}, {12, 8.5}}};
  f.insumos = {maiz};
  legacy::CategoriaItem cat;
  cat.Codigo = 1;
  cat.Nombre = "Vacas lecheras";
  cat.PriceNutrient = 7;
  cat.DryMatterNutrient = 9;
  cat.ListasInsumos = {{0, "Lactancia", {{40, 0.1, 0.5}}}};
  f.categorias = {cat};
  f.default_categoria = 1;
  WriteFile(path, WriteYaq(f).bytes());
}

// One default category "General" whose price and dry-matter nutrients are
// the codes 1 and 2.
inline void SetGeneralCategory(YaqFixture& f) {
  legacy::CategoriaItem cat;
  cat.Codigo = 1;
  cat.Nombre = "General";
  cat.PriceNutrient = 1;
  cat.DryMatterNutrient = 2;
  f.categorias = {cat};
  f.default_categoria = 1;
}

// A legacy file big enough that importing it takes a while: `ingredients`
// items with a value for each of 200 nutrients.
inline void WriteBigYaqFile(const std::filesystem::path& path, int ingredients) {
  constexpr int kNutrients = 200;
  YaqFixture f;
  for (int n = 1; n <= kNutrients; ++n)
    f.nutrientes.push_back({"Nutriente " + std::to_string(n), "%", static_cast<std::uint16_t>(n)});
  for (int i = 1; i <= ingredients; ++i) {
    legacy::InsumoItem item{"Insumo " + std::to_string(i), 2, static_cast<std::uint16_t>(i), {}};
    for (int n = 1; n <= kNutrients; ++n)
      item.Valores.push_back({static_cast<std::uint16_t>(n), 1.0 * (n % 97) + i % 13});
    f.insumos.push_back(std::move(item));
  }
  SetGeneralCategory(f);
  WriteFile(path, WriteYaq(f).bytes());
}

inline void WriteMixitSample(const std::filesystem::path& folder) {
  MixitFolder data;
  data.nutrients = {{"PRECIO", "$/t"}, {"MAT SECA", "%"}, {"PROTEINA", "%"}};
  data.feeds = {{"MAIZ GRANO", '2', {120.0, 88.0, 8.5}}, {"SOJA HARINA", '2', {310.0, 89.0, 44.0}}};
  data.lists = {{"NLIST01", "Engorde", {{4, 14.0, 18.0}}}};
  WriteMixitFolder(folder, data);
}

}  // namespace travesa::test
