// Feeds arbitrary bytes to the parsers of a Mixit folder. One input is split
// into the three kinds of file: two little-endian words give the sizes of
// NUTRIENT.DAT and FEED.DAT, the rest is a list file read as both an NLIST
// and an ILIST file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/little_endian.h"
#include "mixit/mixit_files.h"

namespace {

std::size_t TakeSize(std::string_view& input) {
  if (input.size() < 2) return 0;
  const std::size_t size = travesa::base::GetU16LE(reinterpret_cast<const std::uint8_t*>(input.data()));
  input.remove_prefix(2);
  return size;
}

std::string_view TakeFile(std::string_view& input, std::size_t size) {
  const std::string_view file = input.substr(0, std::min(size, input.size()));
  input.remove_prefix(file.size());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace travesa::mixit;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nutrient_size = TakeSize(input);
  const std::size_t feed_size = TakeSize(input);
  const std::string_view nutrient_file = TakeFile(input, nutrient_size);
  const std::string_view feed_file = TakeFile(input, feed_size);

  SlotSet slot_used{};
  for (const auto& nutriente : ParseNutrientFile(nutrient_file)) {
    if (nutriente.Codigo < kFirstSlot || nutriente.Codigo > kLastSlot) __builtin_trap();
    slot_used[nutriente.Codigo] = true;
  }
  for (const auto& insumo : ParseFeedFile(feed_file, slot_used)) {
    for (const auto& value : insumo.Valores) {
      if (!slot_used[value.Codigo] || !(value.Valor > 0)) __builtin_trap();
    }
  }
  for (const char letter : {'N', 'I'}) {
    const auto lista = ParseListFile(input, letter);
    if (lista && (lista->Nombre.size() < 2 || lista->Nombre[0] != letter)) __builtin_trap();
  }
  return 0;
}
