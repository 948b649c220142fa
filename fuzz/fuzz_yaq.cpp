// Feeds arbitrary bytes to the legacy ".YAQ" reader: every input must end in
// a complete model or a ReadError, never a crash or an allocation the input
// cannot justify.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "legacy/legacy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travesa::legacy::SourceModel source;
  try {
    source = travesa::legacy::ReadYaqBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const travesa::legacy::ReadError&) {
    return 0;
  }
  // A file without categories reads; the import is what refuses it.
  const bool default_found = source.Categorias.empty() ? source.DefaultCategory == 0
                                                       : source.DefaultCategory < source.Categorias.size();
  if (!default_found) __builtin_trap();
  return 0;
}
