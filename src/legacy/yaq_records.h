#pragma once
// Readers of the records of a legacy ".YAQ" file, each checking its type tag.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "legacy/source_model.h"
#include "legacy/yaq_stream.h"

namespace travesa::legacy {

// Record type tags.
namespace tag {
inline constexpr std::uint16_t kValue = 1003;
inline constexpr std::uint16_t kRestriccion = 1004;
inline constexpr std::uint16_t kListaRestr = 1005;
inline constexpr std::uint16_t kNutriente = 1006;
inline constexpr std::uint16_t kInsumo = 1007;  // also the second tag of a mix
inline constexpr std::uint16_t kGeneral = 1009;
inline constexpr std::uint16_t kCategorias = 1010;
inline constexpr std::uint16_t kNutrientes = 1012;
inline constexpr std::uint16_t kInsumos = 1013;
inline constexpr std::uint16_t kListasRestr = 1014;
inline constexpr std::uint16_t kCategoria = 1034;
inline constexpr std::uint16_t kReferencias = 1038;
inline constexpr std::uint16_t kReferencia = 1039;
inline constexpr std::uint16_t kMezcla = 1041;
}  // namespace tag

NutrienteItem ReadNutriente(YaqStream& stream);
InsumoItem ReadInsumo(YaqStream& stream);
CategoriaItem ReadCategoria(YaqStream& stream);

// Reads a collection header and then its elements with `read_element`.
// Storage is reserved only for as many elements as the remaining bytes can
// hold, so a forged count cannot make the reader allocate.
template <typename Item, typename ReadElement>
void ReadCollection(YaqStream& stream, std::vector<Item>& items, std::size_t min_element_size,
                    ReadElement read_element) {
  const std::int16_t count = stream.ReadCollectionHeader();
  if (count <= 0) return;
  const auto wanted = static_cast<std::size_t>(count);
  items.reserve(items.size() + std::min(wanted, stream.Remaining() / min_element_size));
  for (std::size_t i = 0; i < wanted; ++i) items.push_back(read_element(stream));
}

}  // namespace travesa::legacy
