#include "archive/crc32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TRAVESA_CARRYLESS_CRC 1
#endif

namespace travesa::archive {

namespace {

std::uint32_t TableCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  // zlib takes the length as an unsigned int.
  while (size > 0) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = static_cast<std::uint32_t>(crc32(crc, data, n));
    data += n;
    size -= n;
  }
  return crc;
}

#ifdef TRAVESA_CARRYLESS_CRC

// The bytes are read as 128-bit lanes in the CRC's bit-reflected order: bit j
// of a little-endian lane is the coefficient of x^(127 - j). A lane moved
// `bits` further along the message is the lane times x^bits modulo the
// polynomial; each 64-bit half is multiplied by that power reduced to 32
// bits, which keeps the product within one lane.

// x^n modulo the polynomial, bit d holding the coefficient of x^d.
constexpr std::uint32_t PowerOfXModPolynomial(int n) {
  std::uint64_t remainder = 1;
  for (int i = 0; i < n; ++i) {
    remainder <<= 1;
    if ((remainder & (std::uint64_t{1} << 32)) != 0) remainder ^= 0x104C11DB7;
  }
  return static_cast<std::uint32_t>(remainder);
}

constexpr std::uint64_t Reflect32(std::uint32_t value) {
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < 32; ++bit)
    reflected |= static_cast<std::uint64_t>((value >> bit) & 1) << (31 - bit);
  return reflected;
}

// The factor for a half lane that moves `bits` along, in reflected order;
// the product of two reflected operands comes out one degree short, which
// the exponent makes up for.
constexpr std::uint64_t HalfLaneFactor(int bits) { return Reflect32(PowerOfXModPolynomial(bits - 1)) << 32; }

// Both factors of a lane moved `bits` along: the low half (the earlier
// bytes) lies 64 bits further from the end than the high half.
struct LaneFactors {
  std::uint64_t low;
  std::uint64_t high;
};
constexpr LaneFactors FactorsFor(int bits) { return {HalfLaneFactor(bits + 64), HalfLaneFactor(bits)}; }

constexpr LaneFactors kBy512 = FactorsFor(512);
constexpr LaneFactors kBy384 = FactorsFor(384);
constexpr LaneFactors kBy256 = FactorsFor(256);
constexpr LaneFactors kBy128 = FactorsFor(128);

__attribute__((target("sse2,pclmul"))) inline __m128i Factors(const LaneFactors& factors) {
  return _mm_set_epi64x(static_cast<long long>(factors.high), static_cast<long long>(factors.low));
}

// The lane moved along by the distance its factors stand for.
__attribute__((target("sse2,pclmul"))) inline __m128i Fold(__m128i lane, __m128i factors) {
  return _mm_xor_si128(_mm_clmulepi64_si128(lane, factors, 0x00), _mm_clmulepi64_si128(lane, factors, 0x11));
}

__attribute__((target("sse2,pclmul"))) inline __m128i Load(const std::uint8_t* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// Four lanes are folded along by 64 bytes at a time, then into one, which
// with the bytes left over goes through the table. The register `crc`
// starts from is folded in by xoring it into the first four bytes, so the
// lane that is left has the CRC, from a zero register, of all before it.
__attribute__((target("sse2,pclmul"))) std::uint32_t CarrylessCrc32(std::uint32_t crc,
                                                                    const std::uint8_t* data,
                                                                    std::size_t size) {
  __m128i lane0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(~crc)));
  __m128i lane1 = Load(data + 16);
  __m128i lane2 = Load(data + 32);
  __m128i lane3 = Load(data + 48);
  data += 64;
  size -= 64;
  const __m128i by512 = Factors(kBy512);
  for (; size >= 64; data += 64, size -= 64) {
    lane0 = _mm_xor_si128(Fold(lane0, by512), Load(data));
    lane1 = _mm_xor_si128(Fold(lane1, by512), Load(data + 16));
    lane2 = _mm_xor_si128(Fold(lane2, by512), Load(data + 32));
    lane3 = _mm_xor_si128(Fold(lane3, by512), Load(data + 48));
  }
  __m128i lane = _mm_xor_si128(_mm_xor_si128(Fold(lane0, Factors(kBy384)), Fold(lane1, Factors(kBy256))),
                               _mm_xor_si128(Fold(lane2, Factors(kBy128)), lane3));
  for (; size >= 16; data += 16, size -= 16) lane = _mm_xor_si128(Fold(lane, Factors(kBy128)), Load(data));

  alignas(16) std::uint8_t folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), lane);
  // zlib inverts the register on the way in and out: from all ones it
  // starts from zero, and its result is then the final CRC.
  return TableCrc32(TableCrc32(0xFFFFFFFF, folded, sizeof folded), data, size);
}

bool HasCarrylessMultiply() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") != 0;
}

// Below this the table is as fast as setting up the lanes.
constexpr std::size_t kCarrylessMinimum = 128;

#endif

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
#ifdef TRAVESA_CARRYLESS_CRC
  static const bool carryless = HasCarrylessMultiply();
  if (carryless && size >= kCarrylessMinimum) return CarrylessCrc32(crc, data, size);
#endif
  return TableCrc32(crc, data, size);
}

}  // namespace travesa::archive
