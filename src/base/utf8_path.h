#pragma once
// File names as UTF-8 text. On Windows a path built from a narrow string is
// read in the C runtime's code page, not as UTF-8, so every name that comes
// from or goes to text (command lines, archive entries, messages) passes
// through these two.

#include <filesystem>
#include <string>
#include <string_view>

namespace travesa::base {

std::filesystem::path Utf8Path(std::string_view utf8);
std::string PathUtf8(const std::filesystem::path& path);

}  // namespace travesa::base
