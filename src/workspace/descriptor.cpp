#include "workspace/descriptor.h"

#include <cmath>
#include <string>
#include <system_error>

#include "base/ascii.h"
#include "base/cp1252.h"
#include "base/file.h"
#include "base/text_cut.h"
#include "base/utf8_path.h"
#include "workspace/errors.h"
#include "workspace/ini_profile.h"
#include "workspace/messages.h"

namespace travesa::workspace {
namespace {

constexpr char kUser[] = "User";
constexpr char kSec[] = "Sec";
constexpr char kDef[] = "Def";
constexpr char kNewComment[] = "Creado por Quorel-R 3.1 (";
// The system writes a dozen short keys; a descriptor past this is no
// descriptor of a database, and reading it whole would cost its size many
// times over in memory.
constexpr std::uintmax_t kMaxDescriptorBytes = 1024 * 1024;

std::string Cut(std::string_view text) {
  return base::CutToLength(text, targetdb::DbDescriptor::kMaxTextLength);
}

// The version x 10000, rounded; 0 when the text is no number under this
// separator (or too large to be a version at all).
std::int64_t ReadVersion(const IniProfile& ini, char decimal_separator) {
  const double scaled = ini.ReadFloat(kDef, "Ver", 0.0, decimal_separator) * 10000.0;
  if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15) return 0;
  return std::llround(scaled);
}

char OtherSeparator(char decimal_separator) { return decimal_separator == '.' ? ',' : '.'; }

// Ver / 10000 with two decimals, as the "0.00" format writes it.
std::string FormatVersion(std::int64_t ver, char decimal_separator) {
  // Hundredths rounded half away from zero, in integers so no binary fraction
  // can tip the last digit.
  const bool negative = ver < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(ver) : static_cast<std::uint64_t>(ver);
  const std::uint64_t hundredths = (magnitude + 50) / 100;
  std::string decimals = std::to_string(hundredths % 100);
  if (decimals.size() < 2) decimals.insert(0, "0");
  return (negative && hundredths != 0 ? "-" : "") + std::to_string(hundredths / 100) + decimal_separator +
         decimals;
}

// Texts from this system are UTF-8; the file holds Windows-1252, with "?"
// for what it cannot hold, as the host's block does.
std::string StoredText(const std::string& utf8) { return base::Utf8ToCp1252Lossy(utf8); }

}  // namespace

std::filesystem::path DescriptorPath(const std::filesystem::path& folder) {
  for (const auto& entry : base::FolderEntries(folder)) {
    if (base::EqualsIgnoringAsciiCase(base::PathUtf8(entry.path.filename()), kDescriptorFileName))
      return entry.path;
  }
  return folder / kDescriptorFileName;
}

targetdb::DbDescriptor ReadDescriptorFile(const std::filesystem::path& folder,
                                          const platform::UserLocale& locale) {
  const std::filesystem::path path = DescriptorPath(folder);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxDescriptorBytes) throw Error(messages::kDescriptorTooLarge);
  const IniProfile ini(path);
  targetdb::DbDescriptor info;
  info.Nombre = Cut(ini.ReadString(kUser, "Nombre", ""));
  info.Autor = Cut(ini.ReadString(kUser, "Autor", ""));
  info.Comentario = Cut(ini.ReadString(kUser, "Comentario", ""));
  info.Password = ini.ReadInteger(kSec, "Password", 0);
  info.Acceso = ini.ReadBool(kSec, "Acceso", false);
  info.Ver = ReadVersion(ini, locale.decimal_separator);
  // A file written under the other decimal convention.
  if (info.Ver == 0) info.Ver = ReadVersion(ini, OtherSeparator(locale.decimal_separator));
  info.Precio = ini.ReadInteger(kDef, "Precio", 0);
  info.MS = ini.ReadInteger(kDef, "MS", 0);
  info.Categoria = ini.ReadInteger(kDef, "Categoria", 0);
  info.EnBaseFresca = ini.ReadBool(kDef, "EnBaseFresca", false);
  info.UsarMS = ini.ReadBool(kDef, "UsarMS", false);
  return info;
}

void WriteDescriptor(const std::filesystem::path& folder, const targetdb::DbDescriptor& info,
                     const OwnerSettings& settings, const platform::UserLocale& locale) {
  IniProfile ini(DescriptorPath(folder));
  ini.WriteString(kUser, "Nombre", info.Nombre);
  ini.WriteString(kUser, "Autor", info.Autor);
  ini.WriteString(kUser, "Comentario", info.Comentario);
  ini.WriteInteger(kSec, "Password", settings.owner_code);
  ini.WriteBool(kSec, "Acceso", info.Acceso);
  ini.WriteString(kDef, "Ver", FormatVersion(info.Ver, locale.decimal_separator));
  ini.WriteInteger(kDef, "Precio", info.Precio);
  ini.WriteInteger(kDef, "MS", info.MS);
  ini.WriteInteger(kDef, "Categoria", info.Categoria);
  ini.WriteBool(kDef, "EnBaseFresca", info.EnBaseFresca);
  ini.WriteBool(kDef, "UsarMS", info.UsarMS);
  ini.Save();
}

void WriteNewDescriptor(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                        const OwnerSettings& settings, const platform::UserLocale& locale) {
  IniProfile ini(DescriptorPath(folder));
  ini.WriteString(kUser, "Nombre", StoredText(base::PathUtf8(db_file.filename())));
  ini.WriteString(kUser, "Autor", settings.user_name);
  ini.WriteString(kUser, "Comentario", std::string(kNewComment) + StoredText(locale.Today()) + ")");
  ini.WriteInteger(kSec, "Password", settings.owner_code);
  ini.WriteBool(kSec, "Acceso", false);
  ini.WriteString(kDef, "Ver", FormatVersion(targetdb::kVerCurrent, locale.decimal_separator));
  for (const char* key : {"Precio", "MS", "Categoria", "EnBaseFresca", "UsarMS"})
    ini.WriteInteger(kDef, key, 0);
  ini.Save();
}

bool AccessRefused(const targetdb::DbDescriptor& info, const OwnerSettings& settings) {
  return info.Acceso && info.Password != settings.owner_code;
}

}  // namespace travesa::workspace
