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

// The same for UTF-8 text (a file name's), never cutting a character in two.
inline std::string CutUtf8ToLength(std::string_view text, std::size_t length) {
  if (text.size() <= length) return std::string(text);
  // Continuation bytes are 10xxxxxx: the cut goes back to a character's first byte.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return std::string(text.substr(0, length));
}

}  // namespace travesa::base
