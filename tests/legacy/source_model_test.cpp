#include "legacy/source_model.h"

#include <gtest/gtest.h>

namespace travesa::legacy {
namespace {

TEST(SourceModel, LookupsGiveThePositionOfTheFirstMatchingCode) {
  EXPECT_EQ(FindInsumo({}, 0), -1);
  EXPECT_EQ(FindNutriente({}, 0), -1);

  const std::vector<InsumoItem> insumos = {{"A", 0, 5, {}}, {"B", 0, 0, {}}, {"C", 0, 5, {}},
                                           {"D", 0, 65535, {}}};
  EXPECT_EQ(FindInsumo(insumos, 5), 0);
  EXPECT_EQ(FindInsumo(insumos, 0), 1);
  EXPECT_EQ(FindInsumo(insumos, 65535), 3);
  EXPECT_EQ(FindInsumo(insumos, 6), -1);

  const std::vector<NutrienteItem> nutrientes = {{"P", "%", 9}, {"Q", "%", 0}, {"R", "%", 9}};
  EXPECT_EQ(FindNutriente(nutrientes, 9), 0);
  EXPECT_EQ(FindNutriente(nutrientes, 0), 1);
  EXPECT_EQ(FindNutriente(nutrientes, 1), -1);
}

TEST(SourceModel, DefaultCategoriaIsTheOneAtItsPosition) {
  SourceModel model;
  EXPECT_EQ(FindDefaultCategoria(model), nullptr);
  model.Categorias.resize(2);
  model.Categorias[1].Nombre = "Segunda";
  model.DefaultCategory = 1;
  ASSERT_NE(FindDefaultCategoria(model), nullptr);
  EXPECT_EQ(FindDefaultCategoria(model)->Nombre, "Segunda");
  model.DefaultCategory = 2;
  EXPECT_EQ(FindDefaultCategoria(model), nullptr);
}

}  // namespace
}  // namespace travesa::legacy
