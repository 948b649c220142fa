#include "platform/desktop/recycle_bin.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/same_bytes.h"
#include "testing/scoped_env.h"
#include "testing/scratch_dir.h"

namespace travesa::platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScratchDir;

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
  return entries;
}

// The trash lives in the scratch folder: nothing outside it is touched. The
// files' folder is the current folder, where a trash that could not be
// established would otherwise put its "files" and "info" folders.
class RecycleBin : public ::testing::Test {
 protected:
  RecycleBin()
      : home_("HOME", (dir_ / "home").c_str()), data_home_("XDG_DATA_HOME", (dir_ / "data").c_str()) {
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "docs");
    fs::current_path(dir_ / "docs");
  }
  ~RecycleBin() override { fs::current_path(previous_folder_); }

  fs::path previous_folder_ = fs::current_path();
  ScratchDir dir_;
  ScopedEnv home_;
  ScopedEnv data_home_;  // not created: the trash must make it
};

TEST_F(RecycleBin, MovesTheFileIntoTheHomeTrashAndLittersNothingBesideIt) {
  const fs::path file = dir_ / "docs" / "Granja.bkp";
  test::WriteFile(file, "copia");
  ASSERT_TRUE(MoveToRecycleBin(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(Entries(dir_ / "docs").empty());
  const fs::path trash = dir_ / "data" / "Trash";
  EXPECT_TRUE(test::SameBytes(test::ReadFile(trash / "files" / "Granja.bkp"), "copia"));
  EXPECT_TRUE(fs::exists(trash / "info" / "Granja.bkp.trashinfo"));
  EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(RecycleBin, KeepsEveryFileOfTheSameName) {
  const fs::path file = dir_ / "docs" / "Granja.bkp";
  for (const char* contents : {"uno", "dos"}) {
    test::WriteFile(file, contents);
    ASSERT_TRUE(MoveToRecycleBin(file));
  }
  EXPECT_EQ(Entries(dir_ / "data" / "Trash" / "files").size(), 2u);
}

TEST_F(RecycleBin, AMissingFileIsNotTrashed) {
  EXPECT_FALSE(MoveToRecycleBin(dir_ / "docs" / "no-existe.bkp"));
  EXPECT_TRUE(Entries(dir_ / "docs").empty());
}

}  // namespace
}  // namespace travesa::platform
