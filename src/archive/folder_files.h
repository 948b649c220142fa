#pragma once
// The files of a folder as an archive takes them: only regular files, in
// the folder and its subfolders, named by their path below it, in the
// byte order of that name, so that every system lists a folder alike.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace travesa::archive {

struct FolderFile {
  std::string name;  // UTF-8 path below the folder, '/'-separated
  std::string path;  // UTF-8 path to open
};

struct FolderListing {
  std::vector<FolderFile> files;
  std::int64_t total_size = 0;  // the sizes seen while listing
};

// nullopt when `folder` is not a folder. A pipe or device would block or
// never end, and a link would bring another file in under the link's name,
// so neither is listed; links to folders are not followed.
std::optional<FolderListing> ListFolderFiles(const std::string& folder);

}  // namespace travesa::archive
