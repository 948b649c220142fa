#pragma once
// The four-byte numbers of Mixit files (single precision in the Microsoft
// Binary Format) and the rounding the import applies to them.

#include <array>
#include <cstdint>

#include "legacy/real48.h"

namespace travesa::mixit {

using MixitNumberBytes = std::array<std::uint8_t, 4>;

// Places the bytes of a Mixit number into a Real48: the exponent moves to the
// front, and the two new low-order bytes are copies of the lowest Mixit byte.
legacy::Real48Bytes WidenToReal48(const MixitNumberBytes& bytes);

// v * 10000 rounded to a Real48, capped at 2.1e9, rounded to an integer (ties
// to even), divided by 10000 in extended precision and rounded to a Real48.
// Real48 roundings go away from zero when the first dropped bit is set.
legacy::BinaryFloat RoundDecimals(const legacy::BinaryFloat& v);

// The value a Mixit number contributes: 0 below 0.0001 (negative values and
// zero included), UnlimitedValue() from 1000000 on, otherwise RoundDecimals.
double SingleToReal48(const MixitNumberBytes& bytes);

}  // namespace travesa::mixit
