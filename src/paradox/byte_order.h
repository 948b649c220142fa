#pragma once
// Big-endian record numbers, sortable as bytes. (Header numbers are
// little-endian: base/little_endian.h.)

#include <cstdint>

namespace travesa::paradox::format {

inline std::uint64_t GetBigEndian(const std::uint8_t* p, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | p[i];
  return v;
}
inline void PutBigEndian(std::uint8_t* p, std::uint64_t v, int width) {
  for (int i = width - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

// A signed integer of `width` bytes as records hold it: two's complement,
// big-endian, top bit flipped, so that the bytes sort like the values.
inline void PutSortableInt(std::uint8_t* p, std::int64_t v, int width) {
  const std::uint64_t top = std::uint64_t{1} << (8 * width - 1);
  PutBigEndian(p, (static_cast<std::uint64_t>(v) ^ top), width);
}
inline std::int64_t GetSortableInt(const std::uint8_t* p, int width) {
  const int bits = 8 * width;
  const std::uint64_t top = std::uint64_t{1} << (bits - 1);
  std::uint64_t raw = GetBigEndian(p, width) ^ top;
  if (raw & top) raw |= ~((top << 1) - 1);  // sign-extend
  return static_cast<std::int64_t>(raw);
}

}  // namespace travesa::paradox::format
