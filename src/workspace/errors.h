#pragma once
// The workspace's errors, in the system's words. Nothing here is shown to
// the user: the job driver decides that.

#include <stdexcept>

namespace travesa::workspace {

// The layer's base: a database file that could not be opened (missing,
// unreadable, of an unknown layout or closed to this user), or a descriptor
// that could not be read or written.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A database file could not be built or saved. The previous file is kept
// as its ".bkp" and no incomplete file is left under the database's name.
class DatabaseFileNotWritten : public Error {
 public:
  using Error::Error;
};

inline constexpr char kNoSuchFile[] = "No existe el archivo ";  // + the file's name
inline constexpr char kVersionNotRecognised[] = "El archivo QRW es de una versión no reconocida.";
inline constexpr char kNotAuthorised[] = "No tiene autorización para acceder al archivo QRW.";
// Another job holds a database file this one reads or writes.
inline constexpr char kFileInUse[] = "el archivo está siendo usado por otro proceso";

}  // namespace travesa::workspace
