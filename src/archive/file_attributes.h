#pragma once
// The Windows view of a file that entries record: the attribute word and the
// last-write time as a stored date (see stored_date.h).

#include <cstdint>
#include <optional>
#include <string>

#include "archive/stored_date.h"
#include "base/file.h"

namespace travesa::archive {

struct FileAttributes {
  std::int64_t Size = 0;
  std::int32_t Attr = 0;
  double Date = 0.0;  // 0 when the time cannot be read
};

// nullopt when `path` is not an existing regular file. Its time is
// converted by the job's `dates`.
std::optional<FileAttributes> ReadFileAttributes(const std::string& path, StoredDates& dates);

// Sets the last-write time of an open file from a stored date (when valid).
void ApplyFileDate(base::File& file, double date, StoredDates& dates);
// Read-only (0x01) removes every write permission; otherwise the owner may write.
void ApplyFileAttr(const std::string& path, std::int32_t attr);
// Clears a read-only mark so an existing file can be replaced.
void MakeWritable(const std::string& path);

}  // namespace travesa::archive
