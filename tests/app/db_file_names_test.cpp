/*
 * Checks how database file names are derived from source names. A single name has its extension
 * replaced; a batch first gets a pattern with "*", which then takes the stem of each source.
 */
#include "app/db_file_names.h"

#include <gtest/gtest.h>

namespace travesa::app {
namespace {

TEST(DbFileNames, WithExtensionFollowsTheExtensionRule) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  };
  // Just the last extension is replaced: "/d/a.b.yaq" becomes "/d/a.b.QRW".
  const Case cases[] = {
      {"/d/A.yaq", ".QRW", "/d/A.QRW"},
      {"/d/A", ".QRW", "/d/A.QRW"},
      {"/d/MIXIT", ".QRV", "/d/MIXIT.QRV"},
      {"/d/MIXIT/", ".QRW", "/d/MIXIT/.QRW"},      // a final separator: the name inside that folder
      {"/d.x/MIXIT", ".QRW", "/d.x/MIXIT.QRW"},    // a dot in a folder is no extension
      {"/d/granja.qrw", ".QRW", "/d/granja.qrw"},  // the same extension keeps naming the same file
      {"/d/granja.qrw", ".QRV", "/d/granja.QRV"},
      {"/d/a.b.yaq", ".QRW", "/d/a.b.QRW"},
      {"Granja.yaq", ".QRW", "Granja.QRW"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithExtension(c.name, c.ext), c.expected) << c.name;
}

TEST(DbFileNames, BatchNamesGoToTheOutputFolder) {
  EXPECT_EQ(BatchPattern("/data/yaq/A.yaq", kQuorelExtension), "/data/yaq/*.QRW");
  EXPECT_EQ(BatchPattern("/data/yaq/A.yaq", kVardelExtension), "/data/yaq/*.QRV");
  EXPECT_EQ(BatchDbFile("/out/*.QRW", "/data/yaq/B.yaq", kQuorelExtension), "/out/B.QRW");
  // The folder comes from the pattern alone, so a pattern without one gives a bare name and
  // "/data/yaq" is dropped.
  EXPECT_EQ(BatchDbFile("*.QRW", "/data/yaq/C.YAQ", kQuorelExtension), "C.QRW");
}

TEST(DbFileNames, TheThirdFilterKeepsTheCurrentExtension) {
  EXPECT_EQ(ExtensionForFilter(kQuorelFilter), ".QRW");
  EXPECT_EQ(ExtensionForFilter(kVardelFilter), ".QRV");
  // No value means the filter asks for no change of extension; 0 is answered the same way.
  EXPECT_EQ(ExtensionForFilter(3), std::nullopt);
  EXPECT_EQ(ExtensionForFilter(0), std::nullopt);
}

}  // namespace
}  // namespace travesa::app
