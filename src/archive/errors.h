#pragma once
// The errors of the archive layer. Every one carries its message in the
// system's words; the subclasses exist only where a caller tells them apart.

#include <stdexcept>
#include <string>
#include <system_error>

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

// The system refused to create, open or write a file: the message names
// the file and says the system's cause in Spanish; File() and Cause() let a
// caller that wrote under another name say it of its own.
class FileRefused : public Error {
 public:
  FileRefused(const std::string& message, std::string file, std::error_code cause)
      : Error(message), file_(std::move(file)), cause_(cause) {}
  const std::string& File() const { return file_; }
  const std::error_code& Cause() const { return cause_; }

 private:
  std::string file_;
  std::error_code cause_;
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
