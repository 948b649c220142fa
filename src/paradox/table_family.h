#pragma once
// A table's whole family at once: every file a table's flush writes, and the
// image an open starts from with its secondary indexes and required flags.
// The table image alone knows only the .DB and .PX; the index and validity
// files build on it from here.

#include <filesystem>
#include <vector>

#include "paradox/family_files.h"
#include "paradox/table_image.h"

namespace travesa::paradox {

// Writes every file of the family into `folder` through one FamilyWriter,
// each as it is built: BuildTableFiles, the secondary indexes
// (secondary_index.h), the validity file (validity_file.h) and the files
// kept as read (the .MB, ...). Returns the names written.
std::vector<std::string> WriteFamilyFiles(const std::filesystem::path& folder, const TableImage& image);

// LoadTableImage, then the secondary indexes the table's .Xnn/.XGn files
// describe (a table without a primary key keeps its index files as they
// are; a stale index is noted, see ReadSecondaryIndexDefs) and the checks
// of its .VAL. Throws DamagedFile naming the table for a family file that
// does not fit it.
TableImage LoadTableFamily(const std::filesystem::path& db_path);
// The same with the table's `family` files as listed (FamilyFiles).
TableImage LoadTableFamily(const std::filesystem::path& db_path,
                           const std::vector<std::filesystem::path>& family);

}  // namespace travesa::paradox
