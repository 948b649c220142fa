#pragma once
// Compares whole files, archives and table images so that a failure says
// where they part instead of printing them: EXPECT_EQ on two files prints
// both in full.

#include <gtest/gtest.h>

#include <string_view>

namespace travesa::test {

// Succeeds when both hold the same bytes. The message gives each side's
// size and FNV-1a hash and, when they differ, the first differing offset
// with a few bytes around it from each side, in hex:
//   EXPECT_TRUE(test::SameBytes(test::ReadFile(file), before));
::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

}  // namespace travesa::test
