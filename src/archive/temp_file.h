#pragma once
// A file of its own in the temporary folder ($TMPDIR, else /tmp; on
// Windows the user's temporary folder) for the inner archive of a database
// file, removed when the object goes (or when an interrupting signal ends
// the process). The file is held through the operating system's lock on it,
// so one left by a killed process (its lock free) is removed by the next
// one made.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_lock.h"

namespace travesa::archive {

// "~Archiv-<number in hex>.tmp": the names TempFile tries, and the name a
// database file's inner archive is stored under.
std::string TempFileName(std::uint32_t number);

class TempFile {
 public:
  // Reserves a new "~Archiv-<hex>.tmp" by creating it empty and exclusively,
  // so that no other user of the shared folder can plant a file or link
  // under that name; first removes the ones whose process is gone. Throws
  // Error when no free name is found.
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<platform::FileLock> held_;
};

}  // namespace travesa::archive
