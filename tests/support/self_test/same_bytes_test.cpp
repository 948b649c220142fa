// A failed byte comparison says where the two sides part, and stays short
// however large they are.

#include "testing/same_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace travesa::test {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;
// Far less than the inputs: the message never holds them.
constexpr std::size_t kMostCharacters = 400;

// Every byte value, so that the bytes around a difference tell where they stand.
std::string Counting(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

std::string With(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

struct CompareCase {
  std::string name;
  std::string actual, expected;
  bool same;
  std::vector<std::string> says;  // pieces the message must hold
};

// Tests are listed by the case's name, not by a megabyte of bytes.
void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

std::vector<CompareCase> CompareCases() {
  const std::string counting = Counting(kMegabyte);
  return {
      {"Equal", counting, counting, true, {"the same 1048576 bytes, FNV-1a "}},
      {"DifferInSize",
       counting,
       counting + "x",
       false,
       {"differ at offset 1048576 (0x100000)", "actual: 1048576 bytes", "expected: 1048577 bytes",
        "actual   from 1048568: 8d 8e 8f 90 91 92 93 94 (end)",
        "expected from 1048568: 8d 8e 8f 90 91 92 93 94 [78] (end)"}},
      {"DifferAtOffsetZero",
       With(counting, 0, 'A'),
       With(counting, 0, 'B'),
       false,
       {"differ at offset 0 (0x0)", "actual: 1048576 bytes", "expected: 1048576 bytes",
        "actual   from 0: [41] 01 02 03 04 05 06 07", "expected from 0: [42] 01 02 03 04 05 06 07"}},
      {"DifferInTheMiddle",
       With(counting, 524288, 'A'),
       counting,
       false,
       {"differ at offset 524288 (0x80000)", "actual   from 524280: c0 c1 c2 c3 c4 c5 c6 c7 [41] c9 ca",
        "expected from 524280: c0 c1 c2 c3 c4 c5 c6 c7 [c8] c9 ca"}},
      // The published FNV-1a values of "a" and of nothing.
      {"OneSideEmpty",
       "a",
       "",
       false,
       {"differ at offset 0 (0x0)", "actual: 1 bytes, FNV-1a af63dc4c8601ec8c",
        "expected: 0 bytes, FNV-1a cbf29ce484222325", "actual   from 0: [61] (end)",
        "expected from 0: (end)"}},
  };
}

class SameBytesMessage : public testing::TestWithParam<CompareCase> {};

TEST_P(SameBytesMessage, NamesTheSizesAndTheFirstDifferenceInAFewLines) {
  const testing::AssertionResult result = SameBytes(GetParam().actual, GetParam().expected);
  EXPECT_EQ(static_cast<bool>(result), GetParam().same);
  const std::string message = result.message();
  for (const std::string& piece : GetParam().says)
    EXPECT_NE(message.find(piece), std::string::npos) << piece << " in\n" << message;
  EXPECT_LT(message.size(), kMostCharacters) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, SameBytesMessage, testing::ValuesIn(CompareCases()),
                         [](const testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

}  // namespace
}  // namespace travesa::test
