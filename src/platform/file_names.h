#pragma once
// Which names the system takes for a file, so that a job refuses a name
// before it makes anything for it (its working folder is named after it).

#include <filesystem>

namespace travesa::platform {

// Whether `name`, the last part of a path, can name a file here. Windows
// refuses < > : " / \ | ? * and control characters, a name ending in a dot
// or a space, and the names of its devices (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, whatever the extension and the letter case); POSIX
// only an empty name, "." and "..".
bool IsValidFileName(const std::filesystem::path& name);

}  // namespace travesa::platform
