#include "legacy/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "legacy/read_error.h"
#include "legacy/yaq_stream.h"
#include "samples/yaq_writer.h"

namespace travesa::legacy {
namespace {

using test::YaqWriter;

// What a legacy reader stores for six stored bytes.
double ReadValue(const Real48Bytes& bytes) {
  const std::string raw(bytes.begin(), bytes.end());
  YaqStream stream(raw);
  return FourDecimalsToDouble(stream.ReadReal());
}

struct RealCase {
  const char* name;
  Real48Bytes bytes;
  double expected;
};

// Shown by name in test listings, so that a case's name stays the same from
// one build to the next.
void PrintTo(const RealCase& c, std::ostream* out) { *out << c.name; }

class ReadRealVectors : public ::testing::TestWithParam<RealCase> {};

TEST_P(ReadRealVectors, TruncatesToFourDecimals) {
  EXPECT_EQ(ReadValue(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    StoredBytes, ReadRealVectors,
    ::testing::Values(RealCase{"One", {0x81, 0, 0, 0, 0, 0}, 1.0},
                      RealCase{"MinusTwoAndAHalf", {0x82, 0, 0, 0, 0, 0xA0}, -2.5},
                      // Just above 0.1, and just below it: truncation loses a unit.
                      RealCase{"JustAboveOneTenth", {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, 0.1},
                      RealCase{"JustBelowOneTenth", {0x7D, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C}, 0.0999},
                      // Negative values truncate toward zero too.
                      RealCase{"MinusOneTenth", {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}, -0.1},
                      RealCase{"FourDecimals", {0x87, 0x73, 0x11, 0xDF, 0xE9, 0x76}, 123.4567},
                      // An exponent byte of 0 is zero whatever follows.
                      RealCase{"ZeroExponent", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},
                      // Tiny negative values truncate to 0.
                      RealCase{"TinyNegative", {0x60, 0, 0, 0, 0, 0x80}, 0.0},
                      // Positive values above 1e27 read as 0 (2^100 is about 1.27e30).
                      RealCase{"AboveE27", {129 + 100, 0, 0, 0, 0, 0}, 0.0},
                      // The largest magnitude that still fits after scaling: 2^49.
                      RealCase{"LargestScalable", {129 + 49, 0, 0, 0, 0, 0}, 562949953421312.0}),
    [](const ::testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

TEST(ReadReal, ScaledValueOutsideSignedRangeFailsWithCurrentRecord) {
  for (const Real48Bytes bytes : {Real48Bytes{129 + 50, 0, 0, 0, 0, 0},         // 2^50 > 9.2e14
                                  Real48Bytes{129 + 100, 0, 0, 0, 0, 0x80}}) {  // -2^100 is kept
    const std::string raw(bytes.begin(), bytes.end());
    YaqStream stream(raw);
    YaqStream::RecordScope scope(stream, "KSwpVal");
    try {
      stream.ReadReal();
      FAIL() << "no error";
    } catch (const ReadError& e) {
      EXPECT_STREQ(e.what(), "Error al leer archivo YAQ - KSwpVal");
    }
  }
}

// Exact integer arithmetic against the x87 extended arithmetic the legacy
// program ran on: trunc(v * 10000) and then (double)(n / 10000.0L).
double ExtendedOracle(const Real48Bytes& bytes) {
  const BinaryFloat v = DecodeReal48(bytes);
  const long double value = std::ldexp(static_cast<long double>(v.significand), v.exponent);
  const long double scaled = std::trunc((v.negative ? -value : value) * 10000.0L);
  return static_cast<double>(scaled / 10000.0L);
}

Real48Bytes WithSignificandStep(Real48Bytes bytes, int step) {
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  fraction += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
  for (int i = 1; i <= 5; ++i) bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  return bytes;
}

TEST(ReadReal, MatchesExtendedPrecisionNearFourDecimalBoundaries) {
  static_assert(std::numeric_limits<long double>::digits == 64, "oracle needs x87 extended");
  for (const double decimal : {0.0001, 0.0003, 0.1, 0.3, 0.7, 1.0001, 2.675, 12.3457, 99.9999, 123.4567,
                               1000.0001, 65535.9999, 123456789.0123, 9.0e13 + 0.0007}) {
    for (const double sign : {1.0, -1.0}) {
      const Real48Bytes nearest = YaqWriter::EncodeReal48(sign * decimal);
      for (int step = -2; step <= 2; ++step) {
        const Real48Bytes bytes = WithSignificandStep(nearest, step);
        EXPECT_EQ(ReadValue(bytes), ExtendedOracle(bytes)) << decimal << " step " << step;
      }
    }
  }
}

TEST(FourDecimalsToDouble, MatchesExtendedDivisionAcrossTheSignedRange) {
  std::mt19937_64 random(20261214);
  for (int i = 0; i < 200000; ++i) {
    const int bits = 1 + static_cast<int>(random() % 63);
    auto n = static_cast<std::int64_t>(random() >> (64 - bits));
    if (i % 2 == 1) n = -n;
    EXPECT_EQ(FourDecimalsToDouble(n), static_cast<double>(static_cast<long double>(n) / 10000.0L)) << n;
  }
  EXPECT_EQ(FourDecimalsToDouble(INT64_MIN), static_cast<double>(INT64_MIN / 10000.0L));
}

TEST(RoundToBits, AwayOnFirstDroppedBitIgnoresTheBitsBelowIt) {
  // 0b1011 to 3 bits: first dropped bit set, nothing below it, goes up.
  const BinaryFloat up = RoundToBits({false, 0b1011, 0}, 3, Rounding::NearestAwayOnFirstDroppedBit);
  EXPECT_EQ(ToDouble(up), 12.0);
  const BinaryFloat even = RoundToBits({false, 0b1011, 0}, 3, Rounding::NearestEven);
  EXPECT_EQ(ToDouble(even), 12.0);
  const BinaryFloat tie_even = RoundToBits({false, 0b1001, 0}, 3, Rounding::NearestEven);
  EXPECT_EQ(ToDouble(tie_even), 8.0);
  const BinaryFloat tie_away = RoundToBits({true, 0b1001, 0}, 3, Rounding::NearestAwayOnFirstDroppedBit);
  EXPECT_EQ(ToDouble(tie_away), -10.0);
  // Carry into a new top bit.
  const BinaryFloat carry = RoundToBits({false, 0b1111, 0}, 3, Rounding::NearestEven);
  EXPECT_EQ(ToDouble(carry), 16.0);
}

}  // namespace
}  // namespace travesa::legacy
