#pragma once
// A sound database folder whose Val.DB fills several blocks, and the byte
// edits the doctor's tests damage it with.

#include <cstdint>
#include <filesystem>
#include <string>

#include "paradox/paradox.h"
#include "targetdb/create_db.h"
#include "targetdb/schema.h"
#include "testing/scratch_dir.h"
#include "workspace/descriptor.h"

namespace travesa::test {

// Val.DB's 16-byte records fill 127 to a 2 KB block: 1000 rows take 8.
inline constexpr std::size_t kRows = 1000;
inline constexpr std::size_t kRowsPerBlock = 127;

inline void AppendValRows(const std::filesystem::path& folder, std::size_t from, std::size_t to) {
  paradox::Database tables;
  tables.Open(folder);
  paradox::Table& val = tables.OpenTable(targetdb::kValFile);
  for (std::size_t i = from; i < to; ++i)
    val.Append({std::int64_t(i + 1), std::int64_t{1}, static_cast<double>(i) / 2});
  tables.Close();
}

inline void MakeSoundFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  targetdb::CreateTables(folder);
  AppendValRows(folder, 0, kRows);
  workspace::WriteNewDescriptor(folder, "A.QRW", {}, {});
}

inline void SetU16(const std::filesystem::path& file, std::size_t at, std::uint16_t value) {
  std::string bytes = test::ReadFile(file);
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  test::WriteFile(file, bytes);
}

// Where Val.DB's third block starts: a 0x800 header, then 2 KB blocks.
inline constexpr std::size_t kThirdBlockAt = 0x800 + 2 * 2048;

}  // namespace travesa::test
