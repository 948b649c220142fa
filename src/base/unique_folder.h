#pragma once
// A new folder of the current user only, with a unique name.

#include <filesystem>

namespace travesa::base {

// Makes "<pattern>XXXXXX", the X replaced so that the name is new; throws
// std::system_error when the folder cannot be made.
std::filesystem::path MakeUniqueFolder(const std::filesystem::path& pattern);

// The user's temporary folder: $TMPDIR, else /tmp; on Windows the one
// GetTempPathW names, from %TMP% first.
std::filesystem::path TemporaryFolder();
// The environment variable that names it first.
extern const char* const kTemporaryFolderVariable;

}  // namespace travesa::base
