#include "paradox/table_family.h"

#include <utility>

#include "paradox/secondary_index.h"
#include "paradox/validity_file.h"

namespace travesa::paradox {

std::vector<FamilyFile> BuildFamilyFiles(const TableImage& image) {
  std::vector<FamilyFile> files = BuildTableFiles(image);
  for (auto& f : BuildSecondaryIndexFiles(image)) files.push_back(std::move(f));
  if (auto val = BuildValidityFile(image)) files.push_back(std::move(*val));
  return files;
}

TableImage LoadTableFamily(const std::filesystem::path& db_path) {
  const std::filesystem::path folder = db_path.parent_path();
  TableImage image = LoadTableImage(db_path);
  for (auto& index : ReadSecondaryIndexDefs(folder, image)) image.indexes.push_back(std::move(index));
  ReadValidityFile(folder, image);
  return image;
}

}  // namespace travesa::paradox
