#pragma once
// The texts of the target-database layer, byte for byte as the user knows
// them: its errors and the lines of the import summary. base::WithNames
// fills in their "%s", in order.

namespace travesa::targetdb::messages {

// An import that cannot go ahead.
inline constexpr char kTargetNotEmpty[] = "%s: la tabla de destino no estaba vacía";  // the table
inline constexpr char kNoCategories[] = "El archivo no contiene categorías";
inline constexpr char kNoDefaultCategory[] = "La categoría por defecto no existe en el archivo";
// The table, the rows the import would write and the rows that fit.
inline constexpr char kNoRoomForImport[] = "La tabla \"%s\" está llena: harían falta %s filas y caben %s.";

// A table without a column the import or an upgrade step writes: the table, the column.
inline constexpr char kMissingColumn[] = "%s: falta la columna %s";
// A table that cannot be read whole: its file name, then the engine's message.
inline constexpr char kDamagedTable[] = "La tabla %s está dañada: %s";

// The import summary: the rows written per table, then the items left out
// and those imported without what they refer to, each with its count.
inline constexpr char kRowsWrittenHeading[] = "Filas escritas:";
inline constexpr char kRowsWrittenLine[] = "  %s: %s";  // the table (and what it holds), its rows
inline constexpr char kNoNutrients[] =
    "No se encontró ningún nutriente: los insumos se importaron sin valores.";
inline constexpr char kTableHolding[] = "%s (%s)";  // the table file, what it holds
// An item line that the source repeats, once with its count.
inline constexpr char kRepeatedLine[] = "%s (%s veces)";
// What each table an import writes holds, as the report names it.
inline constexpr char kNutHolds[] = "nutrientes";
inline constexpr char kInsHolds[] = "insumos";
inline constexpr char kValHolds[] = "valores de nutrientes";
inline constexpr char kCatHolds[] = "categorías";
inline constexpr char kLrHolds[] = "listas de restricciones";
inline constexpr char kRinHolds[] = "restricciones de insumos";
inline constexpr char kRnuHolds[] = "restricciones de nutrientes";
inline constexpr char kMmHolds[] = "mezclas";
inline constexpr char kMmiHolds[] = "insumos de mezclas";
inline constexpr char kEiHolds[] = "insumos de categorías";
inline constexpr char kEnHolds[] = "nutrientes de categorías";
inline constexpr char kLeftOutHeading[] = "No importados (%s):";
inline constexpr char kUnmatchedHeading[] = "Importados sin correspondencia (%s):";
// An item's line: the table, the category and the owner when there are
// any, then the item's code in the source and what happened to it.
inline constexpr char kItemTable[] = "  %s: ";
inline constexpr char kItemCategory[] = "categoría \"%s\", ";
inline constexpr char kItemOwner[] = "\"%s\", ";
inline constexpr char kItemCode[] = "código %s: %s";
// What happened to an item, one text per ImportIssue.
inline constexpr char kMixIngredientUnknown[] = "valor de mezcla de un insumo inexistente";
inline constexpr char kNutrientRestrictionUnknown[] = "restricción de un nutriente inexistente";
inline constexpr char kIngredientReferenceUnknown[] = "referencia a un insumo inexistente";
inline constexpr char kNutrientReferenceUnknown[] = "referencia a un nutriente inexistente";
inline constexpr char kDuplicateKey[] = "fila repetida (la clave ya existía)";
inline constexpr char kIngredientRestrictionUnknown[] =
    "restricción de un insumo inexistente, escrita con código 0";
inline constexpr char kValueNutrientUnknown[] = "valor de un nutriente inexistente, escrito con código 0";

}  // namespace travesa::targetdb::messages
