// Arbitrary bytes as a Paradox file: read as a table (.DB) every row is
// decoded in key order; read as an index tree (.PX/.Y) every entry is
// placed. Our own errors are the only acceptable failure.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paradox/memory_table.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "paradox/table_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace travesa::paradox;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const format::ParsedFile file = format::ReadParadoxFile(bytes, "fuzz.DB");
    if (!format::HasDataLayout(file.type)) {
      format::ReadIndexEntries(file, "fuzz.PX");
      return 0;
    }
    MemoryTable table("", TableImageFromFile(file, "fuzz.DB"), true, [](MemoryTable*) {});
    for (std::size_t i = 0; i < table.RecordCount(); ++i) table.Record(i);
  } catch (const Error&) {
    // A clear refusal is the expected outcome for most inputs.
  }
  return 0;
}
