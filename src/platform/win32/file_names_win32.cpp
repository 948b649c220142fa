#include <cwctype>
#include <string>
#include <string_view>

#include "platform/file_names.h"

namespace travesa::platform {
namespace {

// The devices' names, taken before any extension (so "con.qrw" is CON too).
bool IsDeviceName(std::wstring stem) {
  for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
  if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL") return true;
  return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
         stem[3] <= L'9';
}

}  // namespace

bool IsValidFileName(const std::filesystem::path& name) {
  const std::wstring& text = name.native();
  if (text.empty() || text == L"." || text == L"..") return false;
  if (text.back() == L'.' || text.back() == L' ') return false;
  for (wchar_t c : text)
    if (c < 32 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) return false;
  return !IsDeviceName(text.substr(0, text.find(L'.')));
}

}  // namespace travesa::platform
