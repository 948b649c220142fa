#pragma once
// The texts of the Mixit layer's failures, byte for byte as the user knows
// them; base::WithName fills in their "%s".

namespace travesa::mixit::messages {

// "%s" is the name of the folder's NUTRIENT.DAT.
inline constexpr char kNutrientFileNotOpened[] = "No se puede abrir el archivo \"%s\"";

}  // namespace travesa::mixit::messages
