#include "app/db_file_names.h"

#include "base/ascii.h"
#include "base/utf8_path.h"

namespace travesa::app {
namespace {

// The folder part of a name, with its final separator ("" for a bare name),
// and the part after it. The system decides what separates them ("\\" as
// well as "/" on Windows, and a drive's "C:").
std::string FolderPart(const std::string& name) {
  return name.substr(0, name.size() - base::PathUtf8(base::Utf8Path(name).filename()).size());
}

std::string NamePart(const std::string& name) { return name.substr(FolderPart(name).size()); }

}  // namespace

std::optional<std::string> ExtensionForFilter(int filter_index) {
  if (filter_index == kQuorelFilter) return kQuorelExtension;
  if (filter_index == kVardelFilter) return kVardelExtension;
  return std::nullopt;
}

std::optional<std::string> DbExtensionOf(const std::string& name) {
  for (const char* extension : {kQuorelExtension, kVardelExtension})
    if (WithExtension(name, extension) == name) return extension;
  return std::nullopt;
}

std::string WithExtension(const std::string& name, const std::string& extension) {
  const std::size_t part_start = FolderPart(name).size();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot < part_start) return name + extension;
  if (base::EqualsIgnoringAsciiCase(name.substr(dot), extension)) return name;
  return name.substr(0, dot) + extension;
}

std::string BatchPattern(const std::string& chosen_file, const std::string& extension) {
  return FolderPart(chosen_file) + "*" + extension;
}

bool IsBatchPattern(const std::string& name) { return NamePart(name).rfind('*', 0) == 0; }

std::string BatchDbFile(const std::string& output_name, const std::string& source,
                        const std::string& extension) {
  return FolderPart(output_name) + WithExtension(NamePart(source), extension);
}

}  // namespace travesa::app
