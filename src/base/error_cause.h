#pragma once
// What the system said when it refused a file, in the user's words: every
// text a user reads is Spanish, and the system's own message (strerror, or
// Windows' in the system's language) is not.

#include <string>
#include <string_view>
#include <system_error>

namespace travesa::base {

// The cause in Spanish: "no queda espacio en el disco", "permiso denegado",
// "no existe el archivo o la carpeta", "el nombre es demasiado largo"…; a
// code without a text of its own gives "error del sistema <number>".
std::string ErrorCause(const std::error_code& error);

// `text` followed by ": " and the cause ("Can not create X: permiso denegado").
std::string WithCause(std::string_view text, const std::error_code& error);

}  // namespace travesa::base
