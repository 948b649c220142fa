#include "legacy/source_model.h"

#include <algorithm>

namespace travesa::legacy {
namespace {

template <typename Item>
int FindByCodigo(const std::vector<Item>& items, std::uint16_t codigo) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [codigo](const Item& item) { return item.Codigo == codigo; });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

int FindInsumo(const std::vector<InsumoItem>& insumos, std::uint16_t codigo) {
  return FindByCodigo(insumos, codigo);
}

int FindNutriente(const std::vector<NutrienteItem>& nutrientes, std::uint16_t codigo) {
  return FindByCodigo(nutrientes, codigo);
}

const CategoriaItem* FindDefaultCategoria(const SourceModel& model) {
  if (model.DefaultCategory >= model.Categorias.size()) return nullptr;
  return &model.Categorias[model.DefaultCategory];
}

}  // namespace travesa::legacy
