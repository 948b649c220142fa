#pragma once
// Environment variables as UTF-8 text, whatever the system keeps them in.

#include <optional>
#include <string>

namespace travesa::base {

// nullopt when the variable is not set.
std::optional<std::string> GetEnvironment(const char* name);
// Sets the variable, or removes it when `utf8` is nullptr.
void SetEnvironment(const char* name, const char* utf8);

}  // namespace travesa::base
