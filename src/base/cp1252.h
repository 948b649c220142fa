#pragma once
// Conversion between the UTF-8 of this system (file names, terminals, the
// window) and the Windows-1252 bytes that stored data and file formats hold.

#include <optional>
#include <string>
#include <string_view>

namespace travesa::base {

// Every Windows-1252 byte has a UTF-8 form except the five unassigned ones
// (0x81, 0x8D, 0x8F, 0x90, 0x9D), which become U+FFFD.
std::string Cp1252ToUtf8(std::string_view bytes);

// nullopt when the text holds a character Windows-1252 cannot store, or is
// not valid UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Like the system's conversion to the ANSI code page: each character
// Windows-1252 cannot hold, and each byte that starts no valid UTF-8
// sequence, becomes '?'.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

}  // namespace travesa::base
