#pragma once
// What `--version` prints, for the window programs of both systems: the
// program's own version and the main application's version it writes for.

#include <string>

namespace travesa::app {

// "Travesa 1.2 (para Quorel v1.02F9)".
std::string VersionText();

// The first argument asks for the version instead of naming a file.
bool AsksForVersion(const std::string& first_argument);

}  // namespace travesa::app
