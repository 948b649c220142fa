#pragma once
// The legacy layer: the source model that every import source is read into,
// and the reader of legacy ".YAQ" files.
//
//   const legacy::SourceModel model = legacy::ReadYaqFile(path);  // throws ReadError
//   ... walk model.Nutrientes, model.Insumos, model.Categorias ...

#include <filesystem>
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

}  // namespace travesa::legacy
