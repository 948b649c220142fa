/*
 * Checks that a number is written with a dot between groups of three digits counted from the
 * right, so 1000 gives 1.000.
 */
#include "base/grouped_number.h"

#include <gtest/gtest.h>

namespace travesa::base {
namespace {

TEST(GroupedNumber, GroupsThousandsWithADot) {
  struct Case {
    std::size_t number;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.000"}, Case{460804, "460.804"},
                        Case{12345678, "12.345.678"}})
    EXPECT_EQ(GroupedNumber(c.number), c.text) << c.number;
}

}  // namespace
}  // namespace travesa::base
