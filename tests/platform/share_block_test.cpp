#include "platform/share_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace travesa::platform {
namespace {

TEST(ShareBlockFields, StringsAreLengthPrefixedWindows1252CutTo100) {
  std::array<unsigned char, kShareBlockSize> block;
  block.fill(0xAA);
  const std::string long_name = "/" + std::string(120, 'x');

  WriteShortString(block, kLegacyFileOffset, "/d/Ma\xC3\xADz.yaq");  // "Maíz" in UTF-8
  WriteShortString(block, kDbFileOffset, long_name);

  EXPECT_EQ(block[kLegacyFileOffset], 11);
  EXPECT_EQ(block[kLegacyFileOffset + 6], 0xED);   // í as one Windows-1252 byte
  EXPECT_EQ(block[kLegacyFileOffset + 12], 0xAA);  // the rest of the field keeps what it held
  EXPECT_EQ(block[kDbFileOffset], 100);
  EXPECT_EQ(ReadShortString(block, kDbFileOffset), long_name.substr(0, 100));
  // Reserved bytes are never written.
  EXPECT_EQ(block[202], 0xAA);
  EXPECT_EQ(block[203], 0xAA);
  EXPECT_TRUE(std::all_of(block.begin() + 209, block.end(), [](unsigned char b) { return b == 0xAA; }));
}

TEST(ShareBlockFields, ACharacterWindows1252CannotHoldBecomesAQuestionMark) {
  std::array<unsigned char, kShareBlockSize> block{};
  WriteShortString(block, kLegacyFileOffset,
                   "a\xCE\xA9"
                   "b");  // a, Greek Omega, b
  EXPECT_EQ(ReadShortString(block, kLegacyFileOffset), "a?b");
}

}  // namespace
}  // namespace travesa::platform
