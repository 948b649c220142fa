#pragma once
// Deleting a file into the desktop's trash, so the user can still get it back.

#include <filesystem>

namespace travesa::platform {

// Moves the file to the trash without asking. False when no trash could take
// it (the file then stays where it is).
bool MoveToRecycleBin(const std::filesystem::path& path);

}  // namespace travesa::platform
