#pragma once
// The in-memory record of a database's descriptor "DB.def". Plain data,
// copied by value: an open database's record and the import summary are both
// of this type. Reading and writing the file belongs to the workspace.

#include <cstddef>
#include <cstdint>
#include <string>

namespace travesa::targetdb {

// Known table layouts, as stored in DbDescriptor::Ver (the version x 10000).
inline constexpr std::int64_t kVer1030_01 = 10300100;
inline constexpr std::int64_t kVer1030_02 = 10300200;
inline constexpr std::int64_t kVer1030_03 = 10300300;
inline constexpr std::int64_t kVerCurrent = 10300400;  // 1030.04

struct DbDescriptor {
  // Texts are Windows-1252 bytes, at most kMaxTextLength characters.
  static constexpr std::size_t kMaxTextLength = 50;

  std::string Nombre;
  std::string Autor;
  std::string Comentario;
  std::int32_t Password = 0;
  std::int32_t Precio = 0;
  std::int32_t MS = 0;
  std::int32_t Categoria = 0;
  bool EnBaseFresca = false;
  bool UsarMS = false;
  bool Acceso = false;
  // The layout version times 10000: 1030.04 is 10300400.
  std::int64_t Ver = 0;

  friend bool operator==(const DbDescriptor&, const DbDescriptor&) = default;
};

}  // namespace travesa::targetdb
