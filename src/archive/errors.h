#pragma once
// The errors of the archive layer. Every one carries its message in the
// system's words; the subclasses exist only where a caller tells them apart.

#include <stdexcept>
#include <string>

namespace travesa::archive {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes a sound writer cannot have produced: a wrong checksum, a short file,
// a length or offset out of bounds.
class Damaged : public Error {
 public:
  using Error::Error;
};

// No file has the name a database file is opened under: nothing has it, or
// a folder does (Folder()). The message is the reader's refusal to open it.
class NoSuchFile : public Error {
 public:
  NoSuchFile(const std::string& message, bool folder) : Error(message), folder_(folder) {}
  bool Folder() const { return folder_; }

 private:
  bool folder_;
};

// Another program holds the file open and lets nobody else read or write it.
class FileInUse : public Error {
 public:
  using Error::Error;
};

// A database file opened for its files holds none.
class HoldsNoFile : public Error {
 public:
  using Error::Error;
};

// The failed-file handler chose to stop. The message is the failed file's;
// whoever asked the user has already shown it.
class Aborted : public Error {
 public:
  using Error::Error;
};

}  // namespace travesa::archive
