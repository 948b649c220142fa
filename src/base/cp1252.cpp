#include "base/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace travesa::base {
namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the upper half is
// Latin-1. Zero marks the five bytes without a character.
constexpr std::array<char32_t, 32> kUpperControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Bytes in the UTF-8 sequence that `lead` starts; 1 for a byte that starts none.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// The character of the well-formed UTF-8 sequence at the start of `in`, and
// its length; nullopt for a malformed, overlong or cut sequence.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in.front());
  if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 1 || in.size() < length) return std::nullopt;
  char32_t c = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(in[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (next & 0x3F);
  }
  constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return std::pair{c, length};
}

// The Windows-1252 byte of a character, if it has one.
std::optional<char> Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  const auto* found = std::find(kUpperControls.begin(), kUpperControls.end(), c);
  if (found == kUpperControls.end()) return std::nullopt;
  return static_cast<char>(0x80 + (found - kUpperControls.begin()));
}

// Converts all of `utf8`. At a sequence Windows-1252 cannot hold, calls
// on_invalid(out, rest), which may append a stand-in and returns how many
// input bytes to pass over; 0 gives up.
template <typename OnInvalid>
bool ToCp1252(std::string_view utf8, std::string& out, OnInvalid on_invalid) {
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto decoded = DecodeUtf8(utf8);
    const std::optional<char> byte = decoded ? Cp1252Byte(decoded->first) : std::nullopt;
    std::size_t used = decoded ? decoded->second : 0;
    if (byte) {
      out += *byte;
    } else {
      used = on_invalid(out, utf8);
      if (used == 0) return false;
    }
    utf8.remove_prefix(used);
  }
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    char32_t c = b;
    if (b >= 0x80 && b < 0xA0) c = kUpperControls[b - 0x80] != 0 ? kUpperControls[b - 0x80] : kReplacement;
    AppendUtf8(out, c);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  if (!ToCp1252(utf8, out, [](std::string&, std::string_view) { return std::size_t{0}; }))
    return std::nullopt;
  return out;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
  std::string out;
  ToCp1252(utf8, out, [](std::string& o, std::string_view rest) {
    o += '?';
    return std::min(Utf8SequenceLength(static_cast<unsigned char>(rest.front())), rest.size());
  });
  return out;
}

}  // namespace travesa::base
