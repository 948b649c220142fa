#include "workspace/ini_profile.h"

// Stored text is bytes in the file's code page: no conversion wanted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // the template bodies; the packaged library is built for another converter
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "base/utf8_path.h"
#include "base/whole_file.h"
#include "workspace/errors.h"

namespace travesa::workspace {

struct IniProfile::Entries {
  CSimpleIniA ini{false, false, false};
};

namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& path, int error) {
  throw Error(base::PathUtf8(path) + ": " + std::generic_category().message(error));
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  char previous = '\0';
  for (char c : text) {
    if (c == '\n' && previous != '\r') out += '\r';
    out += c;
    previous = c;
  }
  return out;
}

}  // namespace

IniProfile::~IniProfile() = default;

IniProfile::IniProfile(std::filesystem::path path)
    : path_(std::move(path)), entries_(std::make_unique<Entries>()) {
  entries_->ini.SetSpaces(false);
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) return;
  errno = 0;
  const std::optional<std::string> bytes = base::ReadWholeFile(path_);
  if (!bytes) ThrowFileError(path_, errno != 0 ? errno : EIO);
  if (entries_->ini.LoadData(*bytes) < 0) ThrowFileError(path_, EIO);
}

std::string IniProfile::ReadString(const char* section, const char* key, const std::string& fallback) const {
  const char* value = entries_->ini.GetValue(section, key, nullptr);
  return value != nullptr ? std::string(value) : fallback;
}

std::int32_t IniProfile::ReadInteger(const char* section, const char* key, std::int32_t fallback) const {
  const std::string text = ReadString(section, key, "");
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  return (first != last && error == std::errc() && end == last) ? value : fallback;
}

bool IniProfile::ReadBool(const char* section, const char* key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniProfile::ReadFloat(const char* section, const char* key, double fallback,
                             char decimal_separator) const {
  std::string text = ReadString(section, key, "");
  // Only digits, a sign and the one separator make a number here; from_chars
  // alone would also take "inf", "nan" and a point under a comma separator.
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E' || c == decimal_separator;
  });
  if (!plain) return fallback;
  std::replace(text.begin(), text.end(), decimal_separator, '.');
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  return (first != last && error == std::errc() && end == last) ? value : fallback;
}

void IniProfile::WriteString(const char* section, const char* key, const std::string& value) {
  std::string single_line = value;
  std::replace(single_line.begin(), single_line.end(), '\r', ' ');
  std::replace(single_line.begin(), single_line.end(), '\n', ' ');
  if (entries_->ini.SetValue(section, key, single_line.c_str()) < 0) throw std::bad_alloc();
}

void IniProfile::WriteInteger(const char* section, const char* key, std::int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniProfile::WriteBool(const char* section, const char* key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniProfile::Save() const {
  std::string text;
  if (entries_->ini.Save(text, false) < 0) ThrowFileError(path_, EIO);
  if (const auto failure = base::WriteWholeFile(path_, WithCrLf(text)))
    ThrowFileError(path_, failure->error.value());
}

}  // namespace travesa::workspace
