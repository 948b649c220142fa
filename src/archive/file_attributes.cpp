#include "archive/file_attributes.h"

#include <sys/stat.h>

#include <ctime>

#include "archive/format.h"
#include "archive/stored_date.h"

namespace travesa::archive {

std::optional<FileAttributes> ReadFileAttributes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileAttributes result;
  result.Size = info.st_size;
  result.Attr = kAttrArchive | ((info.st_mode & S_IWUSR) == 0 ? kAttrReadOnly : 0);
  result.Date = DateFromUnixTime(info.st_mtim.tv_sec);
  return result;
}

void ApplyFileDate(int fd, double date) {
  const auto seconds = UnixTimeFromDate(date);
  if (!seconds) return;
  const timespec times[2] = {{static_cast<std::time_t>(*seconds), 0},
                             {static_cast<std::time_t>(*seconds), 0}};
  ::futimens(fd, times);
}

void ApplyFileAttr(const std::string& path, std::int32_t attr) {
  struct stat info {};
  // A link put at the name meanwhile is not followed to another file.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  mode_t mode = info.st_mode & 07777;
  if ((attr & kAttrReadOnly) != 0) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  ::chmod(path.c_str(), mode);
}

void MakeWritable(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

}  // namespace travesa::archive
