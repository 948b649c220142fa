#pragma once
// The texts of the legacy layer's failures, byte for byte as the user knows
// them; base::WithName fills in their "%s".

namespace travesa::legacy::messages {

// "%s" is the record being read ("Nutriente").
inline constexpr char kDamagedRecord[] = "Error al leer archivo YAQ - %s";
// "%s" is the file's name.
inline constexpr char kFileNotOpened[] = "No se puede abrir el archivo %s";
// A failure of reading a file, then the file's name.
inline constexpr char kInFile[] = "%s (%s)";

}  // namespace travesa::legacy::messages
