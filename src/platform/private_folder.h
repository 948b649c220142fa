#pragma once
// Folders made for this user alone: created fresh (never an existing folder
// or whatever is planted at the name) and closed to everyone else (mode 0700
// on POSIX; on Windows an access list granting the owner alone).

#include <filesystem>
#include <system_error>

namespace travesa::platform {

// Makes the folder `path` (its parent must exist). file_exists when anything
// (a folder, a file, a link) already has the name; another error when it
// cannot be made.
std::error_code MakePrivateFolder(const std::filesystem::path& path);

}  // namespace travesa::platform
