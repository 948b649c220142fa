#pragma once
// The milliseconds of the monotonic clock, wrapping at 2^32: an archive's
// identity and the first name tried for a temporary file start from it.

#include <chrono>
#include <cstdint>

namespace travesa::archive {

inline std::uint32_t TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

}  // namespace travesa::archive
