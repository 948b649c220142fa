#include "base/base.h"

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

TEST(LittleEndian, RoundTripsAtEveryWidth) {
  std::uint8_t bytes[8] = {};
  PutU16LE(bytes, 0xBEEF);
  EXPECT_EQ(bytes[0], 0xEF);
  EXPECT_EQ(GetU16LE(bytes), 0xBEEF);
  PutU32LE(bytes, 0x89ABCDEF);
  EXPECT_EQ(bytes[3], 0x89);
  EXPECT_EQ(GetI32LE(bytes), static_cast<std::int32_t>(0x89ABCDEF));
  PutU64LE(bytes, 0x0123456789ABCDEFull);
  EXPECT_EQ(bytes[7], 0x01);
  EXPECT_EQ(GetU64LE(bytes), 0x0123456789ABCDEFull);
}

}  // namespace
}  // namespace travesa::base
