#pragma once
// Sets (or unsets, with nullptr) an environment variable for one scope.

#include <filesystem>
#include <optional>
#include <string>

#include "base/environment.h"
#include "base/utf8_path.h"

namespace travesa::test {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), old_(base::GetEnvironment(name)) {
    base::SetEnvironment(name, value);
  }
  // A folder or file name as the variable's value.
  ScopedEnv(const char* name, const std::filesystem::path& value)
      : ScopedEnv(name, base::PathUtf8(value).c_str()) {}
  ~ScopedEnv() { base::SetEnvironment(name_.c_str(), old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace travesa::test
