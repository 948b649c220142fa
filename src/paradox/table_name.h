#pragma once
// Table names as users and statements give them: matched without regard to
// case, with or without the ".db" extension ("LR", "lr.DB" and "LR.db" are
// one table).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"

namespace travesa::paradox {

// "Val.DB" -> "Val"; "Val" -> "Val".
std::string TableStem(const std::string& name);
// The file name a new table gets: the name as given, with ".DB" added when
// it has no ".db" extension.
std::string TableFileName(const std::string& name);
// Throws Error for a name that is empty or would reach outside the folder.
void CheckTableName(const std::string& name);

// The .DB file of the table in `folder`, whatever the case of its name.
std::optional<std::filesystem::path> FindTableFile(const std::filesystem::path& folder,
                                                   const std::string& name);
// The same among the `entries` of one listing of the folder.
std::optional<std::filesystem::path> FindTableFile(const std::vector<base::FolderEntry>& entries,
                                                   const std::string& name);

}  // namespace travesa::paradox
