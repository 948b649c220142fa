#pragma once
// The workspace's errors, in the system's words (their texts are in
// messages.h). Nothing here is shown to the user: the job driver decides
// that.

#include <stdexcept>

namespace travesa::workspace {

// The layer's base: a database file that could not be opened (missing,
// unreadable, of an unknown layout or closed to this user), or a descriptor
// that could not be read or written.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A database file could not be built or saved. The file of that name and
// its ".bkp" are as they were, and no incomplete file is left beside them.
class DatabaseFileNotWritten : public Error {
 public:
  using Error::Error;
};

}  // namespace travesa::workspace
