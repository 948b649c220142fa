// Arbitrary bytes as a blob column's record bytes and the table's .MB: the
// first byte picks the column's type (memo, binary, graphic, OLE), the
// second its width, the next `width` bytes are the field, the rest the
// blob file. Every input must give a value or a paradox::Error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paradox/blob_file.h"
#include "paradox/paradox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace travesa::paradox::format;
  if (size < 2) return 0;
  constexpr StoredType kTypes[] = {StoredType::kMemo, StoredType::kFormattedMemo, StoredType::kBlob,
                                   StoredType::kOle, StoredType::kGraphic};
  const StoredField field{"Blob", kTypes[data[0] % 5], static_cast<std::uint8_t>(10 + data[1] % 246)};
  if (size < 2 + field.size) return 0;
  const std::string_view blob_file(reinterpret_cast<const char*>(data) + 2 + field.size,
                                   size - 2 - field.size);
  try {
    const std::string value = ReadBlob(blob_file, field, data + 2, "fuzz");
    if (value.size() > blob_file.size() + field.size) __builtin_trap();
  } catch (const travesa::paradox::Error&) {
    // A clear refusal is the expected outcome for most inputs.
  }
  return 0;
}
