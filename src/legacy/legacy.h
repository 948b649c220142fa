#pragma once
// The legacy layer: the source model that every import source is read into,
// and the reader of legacy ".YAQ" files.
//
//   const legacy::SourceModel model = legacy::ReadYaqFile(path);  // throws ReadError
//   ... walk model.Nutrientes, model.Insumos, model.Categorias ...

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "legacy/read_error.h"
#include "legacy/source_model.h"

namespace travesa::legacy {

// Reads the whole file. Raises FileNotOpened when it cannot be read, and
// DamagedRecord when it ends early or a record is not where it belongs;
// both name the file. A file without categories reads; the import is what
// refuses it.
SourceModel ReadYaqFile(const std::filesystem::path& file);

// The same on the bytes of a file already in memory.
SourceModel ReadYaqBytes(std::string_view bytes);

// Where a salvaging read stopped: the bytes read before the failure, the
// record it was in, and the reader's message.
struct ReadStop {
  std::size_t offset = 0;
  std::string record;
  std::string message;
};
// A file read as far as it goes: what was read before a failure (whole
// items only), and where the reading stopped when it did.
struct SalvagedSource {
  SourceModel model;
  std::optional<ReadStop> stop;
};
// ReadYaqFile that keeps what it read when the file ends early or holds
// something else where a record belongs; FileNotOpened still throws.
SalvagedSource SalvageYaqFile(const std::filesystem::path& file);

}  // namespace travesa::legacy
