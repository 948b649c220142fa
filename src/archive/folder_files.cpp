#include "archive/folder_files.h"

#include <algorithm>
#include <filesystem>

#include "base/file.h"
#include "base/utf8_path.h"

namespace travesa::archive {

std::optional<FolderListing> ListFolderFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::error_code error;
  const fs::path folder_path = base::Utf8Path(base);
  if (!fs::is_directory(base::SystemName(folder_path), error)) return std::nullopt;

  FolderListing listing;
  for (const base::FolderEntry& item : base::EntriesUnder(folder_path)) {
    if (item.type != fs::file_type::regular) continue;
    std::string name = base::PathUtf8(item.path.lexically_relative(folder_path).generic_string<char8_t>());
    std::string path = base + "/" + name;
    listing.files.push_back({std::move(name), std::move(path)});
    if (const auto info = base::ReadFileInfo(item.path)) listing.total_size += info->size;
  }
  // Directory order is the file system's own, and Windows and Linux
  // disagree on it, so the files are taken by name: in byte order of the
  // UTF-8 name (code-point order), case counting. Ignoring case would bring
  // in each system's case folding (the Windows volume's upcase table has
  // its own rules beyond ASCII), and then the two need not agree.
  std::sort(listing.files.begin(), listing.files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  return listing;
}

}  // namespace travesa::archive
