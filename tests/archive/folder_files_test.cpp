// A folder's files are taken in one order on every system, whatever order
// its file system lists them in.

#include "archive/folder_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "testing/scratch_dir.h"

namespace travesa::archive {
namespace {

TEST(FolderFiles, AreListedInByteOrderOfTheirNameBelowTheFolder) {
  test::ScratchDir dir;
  // Told apart by case alone on no system, and in another order when case
  // is ignored ('_' sorts before the letters then, after the capitals here).
  const std::vector<std::string> created = {"c.db",       "Val.DB", "Tablas/z.DB", "Insumos.PX",
                                            "_x.MB",      "a.DB",   "Val.X02",     "Tablas/B.DB",
                                            "Tablas.VAL", "Val.PX", "10.DB"};
  for (const auto& name : created) {
    const std::filesystem::path path = dir.path() / base::Utf8Path(name);
    std::filesystem::create_directories(path.parent_path());
    test::WriteFile(path, name);
  }

  const auto listing = ListFolderFiles(base::PathUtf8(dir.path()));

  ASSERT_TRUE(listing);
  std::vector<std::string> names;
  for (const auto& file : listing->files) names.push_back(file.name);
  const std::vector<std::string> expected = {"10.DB",       "Insumos.PX", "Tablas.VAL", "Tablas/B.DB",
                                             "Tablas/z.DB", "Val.DB",     "Val.PX",     "Val.X02",
                                             "_x.MB",       "a.DB",       "c.db"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace travesa::archive
