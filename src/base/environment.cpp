#include "base/environment.h"

#include <cstdlib>

#include "base/utf8_path.h"

namespace travesa::base {

#ifdef _WIN32
// The wide environment holds every character; the narrow one only those of
// the ANSI code page.
namespace {
std::wstring Wide(const char* utf8) { return Utf8Path(utf8).wstring(); }
}  // namespace

std::optional<std::string> GetEnvironment(const char* name) {
  const wchar_t* value = ::_wgetenv(Wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return PathUtf8(std::filesystem::path(std::wstring(value)));
}

void SetEnvironment(const char* name, const char* utf8) {
  // An empty value removes the variable.
  ::_wputenv_s(Wide(name).c_str(), utf8 != nullptr ? Wide(utf8).c_str() : L"");
}
#else
std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnvironment(const char* name, const char* utf8) {
  if (utf8 != nullptr) {
    ::setenv(name, utf8, 1);
  } else {
    ::unsetenv(name);
  }
}
#endif

}  // namespace travesa::base
