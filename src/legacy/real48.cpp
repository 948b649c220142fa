#include "legacy/real48.h"

#include <bit>
#include <cmath>

namespace travesa::legacy {
namespace {

using u128 = unsigned __int128;

constexpr int kReal48Bias = 129;
constexpr int kDoubleBits = 53;
constexpr std::uint64_t kScale = 10000;
// A normal double's exponents, and their bias in its bits.
constexpr int kLowestNormalExponent = -1022;
constexpr int kHighestNormalExponent = 1023;
constexpr int kDoubleBias = 1023;

int BitLength(u128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// Real48 magnitudes above 1e27 are read as 0; the bound is an integer, so the
// comparison is exact: significand * 2^exponent > 10^27.
bool ExceedsE27(const BinaryFloat& v) {
  constexpr u128 kE27 = static_cast<u128>(1000000000000000000ULL) * 1000000000ULL;
  if (v.exponent < 0) return false;  // below 2^40, far below 1e27
  if (v.exponent >= 128 - kReal48Bits) return true;
  const u128 magnitude = static_cast<u128>(v.significand) << v.exponent;
  return magnitude > kE27;
}

}  // namespace

BinaryFloat DecodeReal48(const Real48Bytes& bytes) {
  BinaryFloat v;
  if (bytes[0] == 0) return v;
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  v.negative = (bytes[5] & 0x80) != 0;
  v.significand = (std::uint64_t{1} << (kReal48Bits - 1)) | fraction;
  v.exponent = bytes[0] - kReal48Bias - (kReal48Bits - 1);
  return v;
}

double ToDouble(const BinaryFloat& value) {
  // A normal double is put together from its bits, sparing ldexp's general road.
  if (value.significand != 0 && value.significand < (std::uint64_t{1} << kDoubleBits)) {
    const int length = BitLength(value.significand);
    const int top = value.exponent + length - 1;  // the exponent of the highest bit
    if (top >= kLowestNormalExponent && top <= kHighestNormalExponent) {
      const std::uint64_t fraction =
          (value.significand << (kDoubleBits - length)) & ((std::uint64_t{1} << (kDoubleBits - 1)) - 1);
      const std::uint64_t exponent = static_cast<std::uint64_t>(top + kDoubleBias) << (kDoubleBits - 1);
      return std::bit_cast<double>((value.negative ? std::uint64_t{1} << 63 : 0) | exponent | fraction);
    }
  }
  const double magnitude = std::ldexp(static_cast<double>(value.significand), value.exponent);
  return value.negative ? -magnitude : magnitude;
}

BinaryFloat RoundToBits(BinaryFloat value, int bits, Rounding rounding) {
  const int length = BitLength(value.significand);
  if (length <= bits) return value;
  const int dropped = length - bits;
  const std::uint64_t kept = value.significand >> dropped;
  const std::uint64_t rest = value.significand & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  bool up = false;
  switch (rounding) {
    case Rounding::NearestEven:
      up = rest > half || (rest == half && (kept & 1) != 0);
      break;
    case Rounding::NearestAwayOnFirstDroppedBit:
      up = (rest & half) != 0;
      break;
  }
  value.significand = kept + (up ? 1 : 0);
  value.exponent += dropped;
  if (BitLength(value.significand) > bits) {  // carried into a new top bit
    value.significand >>= 1;
    value.exponent += 1;
  }
  return value;
}

BinaryFloat ExtendedQuotient(bool negative, std::uint64_t numerator, std::uint32_t divisor) {
  BinaryFloat q{negative, 0, 0};
  if (numerator == 0 || divisor == 0) return q;
  // Scale the numerator so that the integer quotient has 65 or 66 bits: 64 for
  // the significand, the rest to round on, the remainder deciding ties. The
  // scaled numerator has 65 + (bits of divisor) <= 97 bits.
  const int shift = (kExtendedBits + 1) - BitLength(numerator) + BitLength(divisor);
  const u128 scaled = static_cast<u128>(numerator) << shift;
  int exponent = -shift;
  u128 quotient = scaled / divisor;
  bool sticky = scaled % divisor != 0;
  while (BitLength(quotient) > kExtendedBits + 1) {
    sticky = sticky || (quotient & 1) != 0;
    quotient >>= 1;
    ++exponent;
  }
  const bool round_bit = (quotient & 1) != 0;
  auto significand = static_cast<std::uint64_t>(quotient >> 1);
  ++exponent;
  if (round_bit && (sticky || (significand & 1) != 0)) {
    if (significand == UINT64_MAX) {
      significand = std::uint64_t{1} << (kExtendedBits - 1);
      ++exponent;
    } else {
      ++significand;
    }
  }
  q.significand = significand;
  q.exponent = exponent;
  return q;
}

std::optional<std::int64_t> ScaleToFourDecimals(const BinaryFloat& value) {
  if (value.significand == 0) return 0;
  if (!value.negative && ExceedsE27(value)) return 0;
  // The product keeps every bit (40 + 14 < 64); only the shift may drop bits,
  // and dropping them truncates toward zero.
  const u128 product = static_cast<u128>(value.significand) * kScale;
  u128 magnitude = 0;
  if (value.exponent >= 0) {
    if (value.exponent + BitLength(product) > 64) return std::nullopt;
    magnitude = product << value.exponent;
  } else if (value.exponent > -128) {
    magnitude = product >> -value.exponent;
  }
  constexpr u128 kMaxPositive = static_cast<u128>(INT64_MAX);
  if (magnitude > kMaxPositive + (value.negative ? 1 : 0)) return std::nullopt;
  if (magnitude == 0) return 0;
  // Negated as magnitude - 1 first so that -2^63 does not overflow.
  if (value.negative) return -static_cast<std::int64_t>(magnitude - 1) - 1;
  return static_cast<std::int64_t>(magnitude);
}

// Run for every value of a legacy file: its calls become one piece of code
// the compiler keeps in registers, since handing the intermediate values
// over through memory cost more than computing them.
[[gnu::flatten]] double FourDecimalsToDouble(std::int64_t scaled) {
  const bool negative = scaled < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(scaled + 1)) + 1 : static_cast<std::uint64_t>(scaled);
  const BinaryFloat extended = ExtendedQuotient(negative, magnitude, kScale);
  return ToDouble(RoundToBits(extended, kDoubleBits, Rounding::NearestEven));
}

}  // namespace travesa::legacy
