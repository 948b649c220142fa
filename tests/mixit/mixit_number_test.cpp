#include "mixit/mixit_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "samples/mixit_writer.h"

namespace travesa::mixit {
namespace {

struct NumberCase {
  const char* name;
  MixitNumberBytes bytes;  // in file order
  double expected;
};

// Shown by name in test listings, so that a case's name stays the same from
// one build to the next.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class SingleToReal48Vectors : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SingleToReal48Vectors, GivesTheRoundedReal48) {
  EXPECT_EQ(SingleToReal48(GetParam().bytes), GetParam().expected);
}

// Results are Real48 values converted exactly: the Real48 nearest 0.1 is
// 0.10000000000002274, not the double 0.1.
INSTANTIATE_TEST_SUITE_P(
    MixitBytes, SingleToReal48Vectors,
    ::testing::Values(NumberCase{"One", {0x00, 0x00, 0x00, 0x81}, 1.0},
                      NumberCase{"OneTenth", {0xCD, 0xCC, 0x4C, 0x7D}, 0.10000000000002274},
                      NumberCase{"FourDecimals", {0xE6, 0x87, 0x45, 0x84}, 12.345700000005309},
                      // The four-byte value nearest 0.0001 lies just below it.
                      NumberCase{"NearestOneTenThousandth", {0x17, 0xB7, 0x51, 0x73}, 0.0},
                      NumberCase{"MinusThree", {0x00, 0x00, 0xC0, 0x82}, 0.0},
                      NumberCase{"Zero", {0x00, 0x00, 0x00, 0x00}, 0.0},
                      NumberCase{"CappedAt210000", {0x00, 0x24, 0x74, 0x92}, 210000.0},  // 250000
                      NumberCase{"TwoMillionIsUnlimited", {0x00, 0x24, 0x74, 0x95}, 1.7000000000000157e38},
                      NumberCase{"OneMillionIsUnlimited", {0x00, 0x24, 0x74, 0x94}, 1.7000000000000157e38}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(SingleToReal48, NearestRealsOfFourDecimalValues) {
  // Each result is the Real48 nearest the decimal when the single lies within
  // half a unit of the fourth decimal.
  for (const double decimal : {0.5, 0.0002, 0.3, 2.675, 99.9999, 1234.5678}) {
    const double got = SingleToReal48(test::EncodeMixitNumber(static_cast<float>(decimal)));
    int exponent = 0;
    const double fraction = std::frexp(decimal, &exponent);
    const legacy::BinaryFloat nearest =
        legacy::RoundToBits({false, static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53},
                            legacy::kReal48Bits, legacy::Rounding::NearestEven);
    EXPECT_NEAR(got, legacy::ToDouble(nearest), decimal * 0x1p-52) << decimal;
    EXPECT_NEAR(got, decimal, decimal * 0x1p-38) << decimal;
  }
}

TEST(WidenToReal48, CopiesTheLowestByteIntoTheTwoNewBytes) {
  EXPECT_EQ(WidenToReal48({0x11, 0x22, 0x33, 0x44}),
            (legacy::Real48Bytes{0x44, 0x11, 0x11, 0x11, 0x22, 0x33}));
}

TEST(RoundDecimals, CapsScaledValuesAt2100000000) {
  const auto v = legacy::DecodeReal48(WidenToReal48({0x00, 0x50, 0x43, 0x92}));  // 200000
  EXPECT_EQ(legacy::ToDouble(RoundDecimals(v)), 200000.0);
  EXPECT_EQ(legacy::ToDouble(RoundDecimals(legacy::DecodeReal48({129 + 18, 0, 0, 0, 0, 0}))), 210000.0);
}

}  // namespace
}  // namespace travesa::mixit
