// A folder whose path passes MAX_PATH (260 characters) is made, listed and
// removed whole, read-only files too, as a short one is.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/file.h"
#include "testing/scratch_dir.h"

namespace travesa::base {
namespace {

namespace fs = std::filesystem;

// Makes an empty file and closes it at once, as nothing keeps what Open returns. A failed ASSERT
// here leaves only this function; the test that called it goes on.
void MakeFile(const fs::path& path) {
  std::error_code error;
  ASSERT_NE(File::Open(path, File::Mode::kCreateNew, error), nullptr) << error.message();
}

TEST(LongFolders, AreMadeListedAndRemovedWhole) {
  const test::ScratchDir dir;
  const fs::path top = dir / std::string(120, 'a');
  const fs::path deep = top / std::string(120, 'b') / "c";
  // The three names and their separators make 244 characters, so the scratch folder's own path
  // must add at least 17.
  ASSERT_GT(deep.native().size(), 260u);
  ASSERT_FALSE(MakeFolders(deep / "sub"));
  MakeFile(deep / "uno.db");
  MakeFile(deep / "sub" / "dos.db");
  // Windows refuses a plain delete of a read-only file, so RemoveAll has to get past that mark as
  // well.
  SetReadOnly(deep / "sub" / "dos.db", true);

  std::map<std::string, fs::file_type> found;
  // Keyed by relative path with forward slashes, so neither the listing's order nor the platform's
  // separator matters.
  for (const FolderEntry& entry : EntriesUnder(top))
    found[entry.path.lexically_relative(top).generic_string()] = entry.type;
  const std::string b(120, 'b');
  const std::map<std::string, fs::file_type> expected = {
      {b, fs::file_type::directory},
      {b + "/c", fs::file_type::directory},
      {b + "/c/sub", fs::file_type::directory},
      {b + "/c/uno.db", fs::file_type::regular},
      {b + "/c/sub/dos.db", fs::file_type::regular},
  };
  EXPECT_EQ(found, expected);

  EXPECT_TRUE(RemoveAll(top));
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

}  // namespace
}  // namespace travesa::base
