#pragma once
// The engine leaves the files it writes to the system's cache (its usual
// folder is a job's scratch); a folder of tables the user keeps reaches the
// disk before a command says it is done.

#include <filesystem>

namespace travesa::cli {

// Syncs the files of `folder` and the folder; throws std::runtime_error.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace travesa::cli
