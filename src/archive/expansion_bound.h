#pragma once
// How far the entries of an archive may expand, checked against the sizes
// they declare before a byte is written and against the bytes their blocks
// deliver while they are written.

#include <cstdint>
#include <limits>

namespace travesa::archive {

struct ExpansionBound {
  std::int64_t per_entry;
  std::int64_t total;
  std::int64_t entries;
};

// What the 32-bit sizes and counts of the format can describe.
inline constexpr ExpansionBound kFormatBound{std::numeric_limits<std::int32_t>::max(),
                                             std::numeric_limits<std::int64_t>::max(),
                                             std::numeric_limits<std::int32_t>::max()};

// The files of a database folder: a table with 2 KB blocks numbers at most
// 65,535 of them after its header, 128 MiB in all, and no file of the folder
// is larger; the inner archive holding them is addressed by 32-bit offsets.
// A database's twenty tables come with a few files each; 4,096 leaves room
// for any database and keeps a file of empty entries from filling a folder.
inline constexpr ExpansionBound kDatabaseFolderBound{std::int64_t{128} * 1024 * 1024,
                                                     std::numeric_limits<std::int32_t>::max(), 4096};

}  // namespace travesa::archive
