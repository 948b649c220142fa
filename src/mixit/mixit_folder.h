#pragma once
// Finding the files of a Mixit folder. A folder copied from Windows may hold
// "feed.dat" or "Nutrient.Dat", so names are matched without regard to case.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace travesa::mixit {

// The file `name` in `folder`: the exact name if present, otherwise the first
// (in name order) whose name differs from it only in letter case.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder, std::string_view name);

// The files of `folder` whose names begin with `prefix` (any case) and have no
// extension, in name order.
std::vector<std::filesystem::path> ListFilesWithPrefix(const std::filesystem::path& folder,
                                                       std::string_view prefix);

}  // namespace travesa::mixit
