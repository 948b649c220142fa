#pragma once
// Texts cut to the width of the field that stores them: stored names and
// descriptor texts have a fixed maximum length.

#include <cstddef>
#include <string>
#include <string_view>

namespace travesa::base {

// The first `length` bytes of `text`, or all of it when shorter.
inline std::string CutToLength(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, length));
}

}  // namespace travesa::base
