// A file written under a temporary name goes into its place while still
// open (on Windows through its handle), replacing a file there, in a short
// folder and in one past MAX_PATH (260 characters) alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file.h"
#include "base/whole_file.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::base {
namespace {

namespace fs = std::filesystem;

struct MoveCase {
  std::string name;
  bool long_folder;
  bool file_in_place;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class OpenFileMove : public testing::TestWithParam<MoveCase> {};

TEST_P(OpenFileMove, PutsTheBytesWrittenInThePlaceAndLeavesNoTemporaryName) {
  const test::ScratchDir dir;
  const fs::path folder =
      GetParam().long_folder ? dir / std::string(120, 'a') / std::string(120, 'b') : dir.path();
  ASSERT_FALSE(MakeFolders(folder));
  const fs::path temporary = folder / "Val.DB.tmp~";
  const fs::path place = folder / "Val.DB";
  if (GetParam().file_in_place) {
    ASSERT_FALSE(WriteWholeFile(place, "antes"));
  }

  std::error_code error;
  auto file = File::Open(temporary, File::Mode::kCreateToMove, error);
  ASSERT_NE(file, nullptr) << error.message();
  ASSERT_TRUE(file->WriteAt(0, "tabla nueva", 11, error)) << error.message();
  EXPECT_FALSE(file->MoveOpenOver(temporary, place));
  file.reset();

  const auto bytes = ReadWholeFile(place);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(test::SameBytes(*bytes, "tabla nueva"));
  EXPECT_FALSE(ReadFileInfo(temporary).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFileMove,
                         testing::Values(MoveCase{"IntoAFreeName", false, false},
                                         MoveCase{"OverAFile", false, true},
                                         MoveCase{"OverAFileInALongFolder", true, true}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace travesa::base
