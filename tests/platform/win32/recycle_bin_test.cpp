// The shell's recycle bin, with names the ANSI code page cannot spell.

#include <windows.h>
// The shell's headers need windows.h first.
#include <gtest/gtest.h>
#include <shellapi.h>

#include "platform/desktop/recycle_bin.h"
#include "testing/scratch_dir.h"

namespace travesa::platform {
namespace {

namespace fs = std::filesystem;

// How many items the recycle bins of every drive hold.
std::int64_t ItemsInRecycleBin() {
  SHQUERYRBINFO info{};
  info.cbSize = sizeof info;
  if (SHQueryRecycleBinW(nullptr, &info) != S_OK) return -1;
  return info.i64NumItems;
}

TEST(RecycleBin, TakesAFileWhoseFolderAndNameAreOutsideWindows1252) {
  test::ScratchDir dir;
  const fs::path folder = dir.path() / u8"Ração ✓";
  fs::create_directory(folder);
  const fs::path file = folder / u8"Año ✓.bkp";
  test::WriteFile(file, "copia");
  const std::int64_t before = ItemsInRecycleBin();
  ASSERT_GE(before, 0);

  ASSERT_TRUE(MoveToRecycleBin(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(ItemsInRecycleBin(), before + 1);
}

TEST(RecycleBin, AMissingFileIsReportedAndNothingIsBinned) {
  test::ScratchDir dir;
  const std::int64_t before = ItemsInRecycleBin();
  EXPECT_FALSE(MoveToRecycleBin(dir.path() / "no-existe.bkp"));
  EXPECT_EQ(ItemsInRecycleBin(), before);
}

}  // namespace
}  // namespace travesa::platform
