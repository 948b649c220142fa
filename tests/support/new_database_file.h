#pragma once
// A new, empty database file made as the import job makes one, for tests
// that need one to open; only test programs that link the workspace
// include it.

#include <filesystem>

#include "workspace/workspace.h"

namespace travesa::test {

// Builds the new database in a working folder of `workspace`, saves it
// under db_file (any file of that name becoming its ".bkp") and closes it.
// Throws as the save does.
inline void WriteNewDatabaseFile(workspace::Workspace& workspace, const std::filesystem::path& db_file) {
  const auto database = workspace.CreateDatabase(db_file);
  database->Save();
  database->Close();
}

}  // namespace travesa::test
