#pragma once
// Stored names: Windows-1252 bytes with backslash separators. Turning file
// system paths into stored names, and stored names back into destinations
// that never leave the extraction folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace travesa::archive {

// nullopt when a component holds a character Windows-1252 cannot store or a
// backslash (which would read back as a folder separator).
std::optional<std::string> StoredNameFromPath(std::string_view utf8_path);

// The destinations of one extraction's entries below `extract_path`.
class ExtractionFolder {
 public:
  explicit ExtractionFolder(std::filesystem::path extract_path) : extract_path_(std::move(extract_path)) {}

  // Where an entry goes, its folder part kept: a leading drive or "\\" is
  // dropped, and a folder entry ("sub\.") names its folder; nullopt (the
  // entry is left out) for a ".." component, an absolute POSIX name, an
  // empty or NUL-bearing name, or a path that resolves through a symbolic
  // link outside the extraction folder. A name that is safe but that the
  // file system cannot take (one too long for it, say) throws Error "Can
  // not create", so that it fails as a file rather than vanishing.
  std::optional<std::filesystem::path> SafeDestination(const std::string& stored_name);

 private:
  std::filesystem::path extract_path_;
  // The extraction folder resolved, once for all entries: each step of the
  // path is a lookup, and on Windows one that costs tens of microseconds.
  std::optional<std::filesystem::path> root_;
};

// True when the stored name stands for a folder: it ends in "\." (or "/.").
bool NamesFolder(const std::string& stored_name);

}  // namespace travesa::archive
