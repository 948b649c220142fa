#pragma once
// A legacy ".YAQ" file of `ingredients` ingredients holding a value of each
// of `nutrients` nutrients, for the benchmarks: every value lands in
// "Val.DB", so the file's size sets the size of the database it imports to.

#include <cstdint>
#include <string>
#include <utility>

#include "samples/yaq_writer.h"

namespace travesa::test {

inline std::string GeneratedYaq(int ingredients, int nutrients) {
  YaqFixture fixture;
  for (int n = 1; n <= nutrients; ++n) {
    fixture.nutrientes.push_back({"Nutriente " + std::to_string(n), "%", static_cast<std::uint16_t>(n)});
  }
  for (int i = 1; i <= ingredients; ++i) {
    legacy::InsumoItem ingredient{"Insumo " + std::to_string(i), 2, static_cast<std::uint16_t>(i), {}};
    for (int n = 1; n <= nutrients; ++n) {
      ingredient.Valores.push_back({static_cast<std::uint16_t>(n), 10000.0 * (n % 97) + i % 13});
    }
    fixture.insumos.push_back(std::move(ingredient));
  }
  legacy::CategoriaItem category;
  category.Codigo = 1;
  category.Nombre = "General";
  category.PriceNutrient = 1;
  category.DryMatterNutrient = 2;
  fixture.categorias.push_back(std::move(category));
  fixture.default_categoria = 1;
  return WriteYaq(fixture).bytes();
}

}  // namespace travesa::test
