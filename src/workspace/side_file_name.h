#pragma once
// The names of the files a job keeps beside a database file,
// "~<name><suffix>": its lock file ("~Granja.qrw.lck") and its pending
// output ("~Granja.qrw.0a1b2c3d.tmp"). A name the system takes may have up
// to 255 bytes, so the database file's name is cut (never inside a
// character) to leave room for the suffix.

#include <cstddef>
#include <filesystem>
#include <string>

namespace travesa::workspace {

// The most bytes a name may have on the file systems the program runs on
// (Windows counts UTF-16 units, never more than UTF-8 bytes).
inline constexpr std::size_t kMaxNameBytes = 255;

// "~" and db_file's name, cut to leave `suffix_bytes` for the suffix.
std::string SideFilePrefix(const std::filesystem::path& db_file, std::size_t suffix_bytes);

// The side file "~<name><suffix>" in db_file's folder.
std::filesystem::path SideFile(const std::filesystem::path& db_file, const std::string& suffix);

}  // namespace travesa::workspace
