#include "base/ascii.h"

#include <gtest/gtest.h>

namespace travesa::base {
namespace {

TEST(Ascii, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(AsciiLowered("NUT.DB Ñandú"), "nut.db Ñandú");
  EXPECT_EQ(AsciiUppered("ins.px \xF1"), "INS.PX \xF1");  // a Windows-1252 ñ stays as it is
  EXPECT_TRUE(EqualsIgnoringAsciiCase("DB.def", "db.DEF"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("DB.def", "DB.de"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));  // differ by the case bit, but are not letters
}

}  // namespace
}  // namespace travesa::base
