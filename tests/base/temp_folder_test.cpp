#include "base/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

namespace travesa::base {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsFreshPrivateAndGoesWithWhatItHolds) {
  fs::path gone;
  {
    const TempFolder first("travesa-temp-test-");
    const TempFolder second("travesa-temp-test-");
    EXPECT_NE(first.path(), second.path());
    // Compared with a final separator, which the system's name may carry.
    EXPECT_EQ((first.path().parent_path() / "").lexically_normal(),
              (fs::temp_directory_path() / "").lexically_normal());
    EXPECT_TRUE(first.path().filename().string().starts_with("travesa-temp-test-")) << first.path();
#ifndef _WIN32  // on Windows the temporary folder's access list keeps it private
    EXPECT_EQ(fs::status(first.path()).permissions(), fs::perms::owner_all);
#endif
    fs::create_directories(first.path() / "a" / "b");
    std::ofstream(first.path() / "a" / "b" / "tabla.db") << "datos";
    gone = first.path();
  }
  EXPECT_FALSE(fs::exists(gone));
}

TEST(TempFolder, ThatCannotBeMadeThrows) {
  EXPECT_THROW(TempFolder("no-such-folder/travesa-temp-test-"), std::system_error);
}

}  // namespace
}  // namespace travesa::base
