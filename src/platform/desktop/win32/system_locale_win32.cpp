#include <windows.h>

#include <filesystem>
#include <string>

#include "base/utf8_path.h"
#include "platform/desktop/system_locale.h"

namespace travesa::platform {
namespace {

// One setting of the user's locale as UTF-8; empty when it cannot be read.
std::string LocaleSetting(LCTYPE setting) {
  wchar_t value[LOCALE_NAME_MAX_LENGTH * 2] = {};
  const int length =
      GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, value, static_cast<int>(std::size(value)));
  if (length <= 1) return {};
  return base::PathUtf8(std::filesystem::path(std::wstring(value, static_cast<std::size_t>(length - 1))));
}

}  // namespace

UserLocale SystemUserLocale() {
  UserLocale locale;
  // A separator outside ASCII cannot be written into a single-byte file;
  // such locales keep the point.
  const std::string point = LocaleSetting(LOCALE_SDECIMAL);
  if (point.size() == 1 && static_cast<unsigned char>(point[0]) < 0x80) locale.decimal_separator = point[0];
  // Windows writes short dates with the same pattern letters (d, M, yy,
  // 'text') that UserLocale formats.
  if (std::string pattern = LocaleSetting(LOCALE_SSHORTDATE); !pattern.empty()) {
    locale.short_date_format = std::move(pattern);
  }
  return locale;
}

}  // namespace travesa::platform
