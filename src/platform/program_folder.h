#pragma once
// The program's folder: where the working folders ("Plode") and the
// engine's private folder ("Temp") are made.

#include <filesystem>
#include <string>

namespace travesa::platform {

// TRAVESA_HOME when set; else the executable's folder when it is writable;
// else the user's own data folder, so that an installed copy (under /usr,
// or under Program Files on Windows) still works: $XDG_DATA_HOME/travesa
// (~/.local/share/travesa without it), on Windows %LOCALAPPDATA%\Travesa.
// The folder may not exist yet.
std::filesystem::path ProgramFolder();
// The same rule for a program run from executable_folder.
std::filesystem::path ProgramFolderFor(const std::filesystem::path& executable_folder);
// The folder of the running program's executable, where the programs it
// starts stand beside it; empty when the system cannot say.
std::filesystem::path ExecutableFolder();
// The program `name` beside the running one, with the system's ending for
// programs (".exe" on Windows).
std::filesystem::path ProgramBeside(const std::string& name);

}  // namespace travesa::platform
