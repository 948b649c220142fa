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

inline void WriteMixitSample(const std::filesystem::path& folder) {
  MixitFolder data;
  data.nutrients = {{"PRECIO", "$/t"}, {"MAT SECA", "%"}, {"PROTEINA", "%"}};
  data.feeds = {{"MAIZ GRANO", '2', {120.0, 88.0, 8.5}}, {"SOJA HARINA", '2', {310.0, 89.0, 44.0}}};
  data.lists = {{"NLIST01", "Engorde", {{4, 14.0, 18.0}}}};
  WriteMixitFolder(folder, data);
}

}  // namespace travesa::test
