#pragma once
// Creating the tables of a new Quorel database in a working folder of tables.
// Bringing an older layout up to date is upgrade_steps.h.

#include <filesystem>

#include "paradox/paradox.h"

namespace travesa::targetdb {

// Creates the twenty tables in an existing (empty) folder, in order, with
// their starting rows: "TN.db", "TI.db" and one lot "Genérico" dated today
// in "LOTES.db". An existing table of the same name is replaced. Raises the
// engine's error on the first failure; tables made before it stay.
void CreateTables(const std::filesystem::path& folder);

// Write the starting rows of "TN.db" / "TI.db" when that table holds none.
void SeedTN(const std::filesystem::path& folder);
void SeedTI(const std::filesystem::path& folder);

// Creates "NUTCLA.db" afresh with its thirteen rows, then seeds "TI.db",
// through the connection of the database they belong to; both are written
// at once and left closed.
void CreateNUTCLA(paradox::Database& tables);

}  // namespace travesa::targetdb
