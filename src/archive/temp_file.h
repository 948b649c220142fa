#pragma once
// A file of its own in the temporary folder ($TMPDIR, else /tmp; on
// Windows the user's temporary folder) for the inner archive of a database
// file, removed when the object goes (or when an interrupting signal ends
// the process).

#include <memory>
#include <string>

#include "base/interrupt_cleanup.h"

namespace travesa::archive {

class TempFile {
 public:
  // Reserves a new "~Archiv-<hex>.tmp" by creating it empty and exclusively,
  // so that no other user of the shared folder can plant a file or link
  // under that name. Throws Error when no free name is found.
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<base::CleanedOnInterrupt> cleanup_;
};

}  // namespace travesa::archive
