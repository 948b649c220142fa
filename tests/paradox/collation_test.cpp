#include "paradox/collation.h"

#include <gtest/gtest.h>

#include <optional>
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
  EXPECT_EQ(CollationOf("DBWINUS0", 0x4C), Collation::kDbWinUs0);
  EXPECT_EQ(CollationOf("DBWINWE0", 0x40), Collation::kUnsupported);
  EXPECT_EQ(CollationOf("china", 0x03), Collation::kUnsupported);
}

}  // namespace
}  // namespace travesa::paradox

#include "paradox/derived_sort_order.h"

namespace travesa::paradox {
namespace {

// A derived order of our own: "1" < "2" and "A" < "B" < "C", the digits
// not ordered against the letters; a case-insensitive index stores "a" as
// "A" and nothing is known of "b".
DerivedSortOrder FixtureOrder() {
  DerivedSortOrder order{};
  std::uint8_t rank = 0;
  for (const std::string_view chain : {"12", "ABC"}) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const auto low = static_cast<std::uint8_t>(chain[i]);
      order.weight[low] = ++rank;
      order.upper[low] = low;
      for (std::size_t j = i + 1; j < chain.size(); ++j) {
        const auto high = static_cast<std::uint8_t>(chain[j]);
        order.before[low][high / 64] |= std::uint64_t{1} << (high % 64);
      }
    }
  }
  order.upper['a'] = 'A';
  return order;
}

struct DerivedCase {
  const char* a;
  const char* b;
  bool case_insensitive;
  std::optional<int> expected;  // nullopt: not decided
};

TEST(DerivedSortOrder, DecidesOnlyWhatItsEvidenceOrders) {
  const DerivedSortOrder order = FixtureOrder();
  const DerivedCase cases[] = {
      {"A", "C", false, -1},  // through B
      {"C", "A", false, 1},
      {"B1", "B2", false, -1},  // the first difference decides
      {"1A", "2", false, -1},
      {"AB", "AB\0\0", false, 0},  // a NUL ends the text
      {"A", "AB", false, -1},      // a text sorts before a longer one it starts
      {"Ax", "Ax", false, 0},
      {"xA", "xB", false, -1},           // an unknown byte where the texts agree
      {"1", "A", false, std::nullopt},   // digits and letters: never ordered
      {"a", "B", false, std::nullopt},   // "a" has no weight of its own
      {"a", "B", true, -1},              // but is stored as "A"
      {"ab", "AC", true, std::nullopt},  // what "b" is stored as is not known
      {"Ax", "Ay", false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareDerived(order, c.a, c.b, c.case_insensitive), c.expected)
        << "'" << c.a << "' against '" << c.b << "'" << (c.case_insensitive ? " ignoring case" : "");
    const auto decided = c.expected;
    if (!decided) continue;
    std::string key_a, key_b;
    AppendDerivedKey(order, c.a, c.case_insensitive, key_a);
    AppendDerivedKey(order, c.b, c.case_insensitive, key_b);
    const int keys = key_a.compare(key_b);
    EXPECT_EQ((keys > 0) - (keys < 0), *decided) << "keys of '" << c.a << "' and '" << c.b << "'";
  }
}

TEST(DerivedSortOrder, ChainedKeysCompareFieldByField) {
  const DerivedSortOrder order = FixtureOrder();
  auto chained = [&](const std::string& first, const std::string& second) {
    std::string key;
    AppendDerivedKey(order, first, false, key);
    AppendDerivedKey(order, second, false, key);
    return key;
  };
  EXPECT_LT(chained("A", "C"), chained("AB", "A"));
}

// DBWINUS0 orders what the engine's indexes show and refuses the rest.
TEST(DerivedSortOrder, DbWinUs0OrdersTheSampleAlphabetOnly) {
  EXPECT_FALSE(OrdersEveryText(Collation::kDbWinUs0));
  EXPECT_TRUE(OrdersEveryText(Collation::kAnsiIntl));
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "AK", "AL", false), -1);
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "--", "AB", false), -1);
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "209", "210", false), -1);
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "garcia", "GARCIA", true), 0);
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "garcia", "GARCIA", false), std::nullopt);
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "A1", "AB", false), std::nullopt);
  EXPECT_EQ(CompareIfDecided(Collation::kDbWinUs0, "\xC9LAN", "ELAN", true), std::nullopt);  // É: never seen
  EXPECT_EQ(CompareIfDecided(Collation::kUnsupported, "A", "B", false), std::nullopt);
  EXPECT_EQ(CompareIfDecided(Collation::kAnsiIntl, "a", "B", false), -1);
}

}  // namespace
}  // namespace travesa::paradox
