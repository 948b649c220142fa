#pragma once
// A profile (INI) file read and written the way the system's profile
// services do: a CR, an LF or a NUL ends a line (a NUL never ends the file);
// sections and keys matched without regard to case; of a repeated section
// only the first is read, of a repeated key only the first; values trimmed;
// on a rewrite every line not written (comments, lines without "=", keys
// not named) stays where it is, a new key follows its section's last line
// and a new section the end of the file; CRLF line ends; text stored as
// bytes without conversion.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace travesa::workspace {

class IniProfile {
 public:
  // A missing file is an empty profile. Throws workspace::Error when the
  // file exists but cannot be read.
  explicit IniProfile(std::filesystem::path path);
  ~IniProfile();
  IniProfile(const IniProfile&) = delete;
  IniProfile& operator=(const IniProfile&) = delete;

  std::string ReadString(const char* section, const char* key, const std::string& fallback) const;
  // A value that is not a whole decimal number in range reads as fallback.
  std::int32_t ReadInteger(const char* section, const char* key, std::int32_t fallback) const;
  // An integer that is not 0 is true.
  bool ReadBool(const char* section, const char* key, bool fallback) const;
  // A decimal number written with decimal_separator (and no other separator);
  // anything else reads as fallback.
  double ReadFloat(const char* section, const char* key, double fallback, char decimal_separator) const;

  // A line break in value is written as a space, so a value never adds keys
  // or sections.
  void WriteString(const char* section, const char* key, const std::string& value);
  void WriteInteger(const char* section, const char* key, std::int64_t value);
  void WriteBool(const char* section, const char* key, bool value);

  // Writes the whole profile and flushes it to disk. Throws
  // workspace::Error on failure.
  void Save() const;

 private:
  std::filesystem::path path_;
  struct Entries;
  std::unique_ptr<Entries> entries_;
};

}  // namespace travesa::workspace
