#include "paradox/collation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace travesa::paradox {
namespace {

// Windows-1252 bytes of the accented letters used below.
const std::string a_acute = "\xE1", a_grave = "\xE0", A_acute = "\xC1", a_umlaut = "\xE4";
const std::string i_acute = "\xED", N_tilde = "\xD1", sharp_s = "\xDF";
const std::string a_ring = "\xE5", A_ring = "\xC5";

TEST(AnsiIntlCollation, SortsEachListInOrder) {
  const std::vector<std::vector<std::string>> ascending = {
      // The second level only breaks ties: lowercase, accents, uppercase.
      {"a", a_acute, a_grave, "A", A_acute},
      // The first level ignores case and accents.
      {"ab", "Ac", a_acute + "d", "AE"},
      {"Energia", "Energ" + i_acute + "a", "energiaz", "Energiaz"},
      {N_tilde + "andu", "Nube", "Oso"},  // Ñ sorts as N, not after Z
      {"nandu", "nand" + std::string("\xFA"), "Nandu", N_tilde + "and" + std::string("\xFA")},
      // Expanding letters count as two.
      {"ad", "ae", a_umlaut, "af"},
      {"ss", sharp_s, "st"},
      // Digits before letters, brackets and the ring letters after them.
      {"", "1", "1a", "9", "a", "z", a_ring, A_ring, "["},
  };
  for (const auto& list : ascending) {
    for (std::size_t i = 1; i < list.size(); ++i) {
      EXPECT_LT(CompareAnsiIntl(list[i - 1], list[i]), 0) << "'" << list[i - 1] << "' < '" << list[i] << "'";
      EXPECT_GT(CompareAnsiIntl(list[i], list[i - 1]), 0) << "'" << list[i] << "' > '" << list[i - 1] << "'";
    }
  }
}

TEST(AnsiIntlCollation, IgnoresTrailingSpacesAndPadding) {
  EXPECT_EQ(CompareAnsiIntl("Soja  ", "Soja"), 0);
  EXPECT_EQ(CompareAnsiIntl(std::string("Soja\0\0\0", 7), "Soja"), 0);
  EXPECT_LT(CompareAnsiIntl(" Soja", "Soja"), 0);  // leading spaces count
}

TEST(AnsiIntlCollation, ChainedKeysCompareFieldByField) {
  // "1" is a prefix of "1a" on the first level; its key must still end
  // before the next field's bytes take part.
  auto chained = [](const std::string& first, const std::string& second) {
    std::string key;
    AppendAnsiIntlKey(first, false, key);
    AppendAnsiIntlKey(second, false, key);
    return key;
  };
  EXPECT_LT(chained("1", "zzz"), chained("1a", "a"));
  EXPECT_LT(chained("a", "b"), chained("A", "a"));
}

TEST(AnsiIntlCollation, CaseInsensitiveKeysHoldTheFirstLevelOnly) {
  std::string lower, upper;
  AppendAnsiIntlKey("ma" + i_acute + "z", true, lower);
  AppendAnsiIntlKey("MAIZ", true, upper);
  EXPECT_EQ(lower, upper);
}

}  // namespace
}  // namespace travesa::paradox

namespace travesa::paradox {
namespace {

// The sort orders of engine-made tables, each on lists in ascending order
// (ANSII850 further checked against engine-made indexes in
// engine_rewrite_test.cpp).
struct OrderCase {
  const char* name;
  Collation collation;
  std::vector<std::string> ascending;
};

// Failures name the case, not its bytes.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class TableSortOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TableSortOrder, SortsTheListInOrder) {
  const auto& list = GetParam().ascending;
  for (std::size_t i = 1; i < list.size(); ++i) {
    EXPECT_LT(CompareText(GetParam().collation, list[i - 1], list[i]), 0) << list[i - 1] << " < " << list[i];
    EXPECT_GT(CompareText(GetParam().collation, list[i], list[i - 1]), 0) << list[i] << " > " << list[i - 1];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TableSortOrder,
    ::testing::Values(
        // "ascii": the code page's bytes, uppercase before lowercase.
        OrderCase{"Ascii", Collation::kBytes, {"", "1", "B", "Z", "a", "b", "\xE1"}},
        // ANSII850: case and accents on the second level, lowercase first,
        // then the accented lowercase letters, then the uppercase ones.
        OrderCase{"AnsiI850Case", Collation::kAnsiI850, {"a", "\xE1", "\xE0", "A", "\xC1", "b", "B"}},
        OrderCase{"AnsiI850Words",
                  Collation::kAnsiI850,
                  {"ab", "Ac",
                   "\xE1"
                   "d",
                   "Ae", "\xE4", "af"}},
        OrderCase{"AnsiI850Symbols", Collation::kAnsiI850, {"1", "9", "a", "[", "\xAB", "\xD7"}},
        // ANSISPAN: "ch", "ll" and "ñ" are letters of their own.
        OrderCase{"AnsiSpanLetters",
                  Collation::kAnsiSpan,
                  {"cu", "cha", "Cha", "CHA", "da", "lu", "lla", "Llama", "ma", "nz",
                   "\xF1"
                   "a",
                   "\xD1"
                   "a",
                   "oa"}},
        OrderCase{"AnsiSpanAccents", Collation::kAnsiSpan, {"a", "\xE1", "A", "\xC1", "b"}},
        OrderCase{"AnsiSpanMarks", Collation::kAnsiSpan, {"!", "\xA1", "?", "\xBF", "a"}},
        // "intl" of code page 437: é (0x82) among the e's, ä (0x84) as "ae",
        // å (0x86) after z.
        OrderCase{"ParadoxIntlAccents", Collation::kParadoxIntl, {"e", "\x82", "E", "\x90", "f"}},
        OrderCase{"ParadoxIntlLetters", Collation::kParadoxIntl, {"ad", "\x84", "af", "z", "\x86", "\x8F"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(TableSortOrder, IsChosenByTheHeadersName) {
  EXPECT_EQ(CollationOf("ascii", 0), Collation::kBytes);
  EXPECT_EQ(CollationOf("", 0), Collation::kBytes);  // levels without a name
  EXPECT_EQ(CollationOf("ANSIINTL", 0x62), Collation::kAnsiIntl);
  EXPECT_EQ(CollationOf("ANSII850", 0x11), Collation::kAnsiI850);
  EXPECT_EQ(CollationOf("ANSISPAN", 0), Collation::kAnsiSpan);
  EXPECT_EQ(CollationOf("intl", 0), Collation::kParadoxIntl);
  EXPECT_EQ(CollationOf("DBWINUS0", 0x4C), Collation::kUnsupported);
  EXPECT_EQ(CollationOf("china", 0x03), Collation::kUnsupported);
}

}  // namespace
}  // namespace travesa::paradox
