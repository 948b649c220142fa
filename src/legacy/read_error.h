#pragma once
// The failures of reading a legacy file, each carrying the message the user
// sees. ReadError is the base of every failure of this layer.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/utf8_path.h"

namespace travesa::legacy {

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file ends inside a record, or holds something else where a record
// belongs; the message names that record ("Error al leer archivo YAQ -
// Nutriente").
class DamagedRecord : public ReadError {
 public:
  explicit DamagedRecord(std::string_view record)
      : ReadError("Error al leer archivo YAQ - " + std::string(record)) {}
};

// The file could not be opened or read.
class FileNotOpened : public ReadError {
 public:
  explicit FileNotOpened(const std::filesystem::path& file)
      : ReadError("No se puede abrir el archivo " + base::PathUtf8(file)) {}
};

}  // namespace travesa::legacy
