#pragma once
// The model every import source is read into, whatever its format: plain
// data of nutrients, ingredients with their contents, and categories with
// their mixes, restriction lists and references. Items refer to one another
// only by the 16-bit codes found in the source, never by position. Text is
// held as the source's Windows-1252 bytes, cut to the widths below where a
// width applies.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace travesa::legacy {

// Widths of the fixed-width text fields; longer text keeps its first bytes.
inline constexpr std::size_t kNutrienteNombreWidth = 25;
inline constexpr std::size_t kNutrienteUnidadWidth = 12;
inline constexpr std::size_t kInsumoNombreWidth = 25;

// A nutrient content under an ingredient (Codigo = nutrient code), or an
// ingredient amount under a mix (Codigo = ingredient code).
struct ValueItem {
  std::uint16_t Codigo = 0;
  double Valor = 0;
};

struct NutrienteItem {
  std::string Nombre;  // at most kNutrienteNombreWidth bytes
  std::string Unidad;  // at most kNutrienteUnidadWidth bytes
  std::uint16_t Codigo = 0;
};

struct InsumoItem {
  std::string Nombre;  // at most kInsumoNombreWidth bytes
  std::int8_t Redondeo = 0;
  std::uint16_t Codigo = 0;
  std::vector<ValueItem> Valores;
};

struct MezclaItem {
  std::string Nombre;
  std::vector<ValueItem> Valores;
};

// Codigo is an ingredient code in an ingredient list, a nutrient code in a
// nutrient list.
struct RestriccionItem {
  std::uint16_t Codigo = 0;
  double Min = 0;
  double Max = 0;
};

struct ListaRestrItem {
  std::uint16_t Codigo = 0;
  std::string Nombre;  // the list letter (I or N) followed by the stored name
  std::vector<RestriccionItem> Restricciones;
};

struct ReferenciaItem {
  std::uint16_t Codigo = 0;
};

struct CategoriaItem {
  std::uint16_t Codigo = 0;
  std::uint16_t PriceNutrient = 0;
  std::uint16_t DryMatterNutrient = 0;
  std::string Nombre;
  std::uint8_t Base = 0;
  std::vector<MezclaItem> Mezclas;
  std::vector<ListaRestrItem> ListasInsumos;
  std::vector<ListaRestrItem> ListasNutrientes;
  std::vector<ReferenciaItem> RefInsumos;
  std::vector<ReferenciaItem> RefNutrientes;
};

// The words after a legacy file's leading string. Nothing is imported from
// them; they are kept to be shown.
struct SourceHeader {
  std::uint16_t Word = 0;
  std::uint8_t Byte1 = 0;
  std::int32_t Long = 0;
  std::uint8_t Byte2 = 0;
};

struct SourceModel {
  SourceHeader Header;
  std::vector<NutrienteItem> Nutrientes;
  std::vector<InsumoItem> Insumos;
  std::vector<CategoriaItem> Categorias;
  // Position in Categorias of the category whose price and dry matter
  // nutrients type the nutrients; 0 when there is no category.
  std::uint16_t DefaultCategory = 0;
};

// Positions (from 0) of items by their Codigo, made once for the lookups
// of an import, which ask for a nutrient with every value.
class CodigoIndex {
 public:
  template <typename Item>
  explicit CodigoIndex(const std::vector<Item>& items) : positions_(std::size_t{1} << 16, -1) {
    // From the last item back, so that the first item of a code wins.
    for (std::size_t i = items.size(); i-- > 0;) positions_[items[i].Codigo] = static_cast<int>(i);
  }
  // Position of the first item whose Codigo equals `codigo`, or -1.
  int Find(std::uint16_t codigo) const { return positions_[codigo]; }

 private:
  std::vector<int> positions_;  // one per 16-bit code
};

// The category at DefaultCategory, or null when there is none there.
const CategoriaItem* FindDefaultCategoria(const SourceModel& model);

}  // namespace travesa::legacy
