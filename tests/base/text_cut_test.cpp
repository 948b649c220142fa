#include "base/text_cut.h"

#include <gtest/gtest.h>

namespace travesa::base {
namespace {

TEST(CutToLength, KeepsAtMostTheFirstLengthBytes) {
  EXPECT_EQ(CutToLength("Ingrediente", 4), "Ingr");
  EXPECT_EQ(CutToLength("Ingr", 4), "Ingr");
  EXPECT_EQ(CutToLength("Ing", 4), "Ing");
  EXPECT_EQ(CutToLength("A\xF1o", 2), "A\xF1");  // Windows-1252 bytes, one per character
  EXPECT_EQ(CutToLength("", 0), "");
}

TEST(CutUtf8ToLength, NeverCutsACharacterInTwo) {
  EXPECT_EQ(CutUtf8ToLength("A\xC3\xB1o", 2), "A");  // "Año": the "ñ" would be cut
  EXPECT_EQ(CutUtf8ToLength("A\xC3\xB1o", 3), "A\xC3\xB1");
  EXPECT_EQ(CutUtf8ToLength("\xC5\x81\xC3\xB3"
                            "d\xC5\xBA",
                            3),
            "\xC5\x81");                                  // "Łódź"
  EXPECT_EQ(CutUtf8ToLength("\xF0\x9F\x90\x84", 3), "");  // one four-byte character
  EXPECT_EQ(CutUtf8ToLength("Granja", 10), "Granja");
}

}  // namespace
}  // namespace travesa::base
