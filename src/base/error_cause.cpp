/*
 * Words a system error in Spanish: the disk quota is tested first, then a table is searched from
 * the top, and a code found in neither is given by its number. WithCause puts the caller's text in
 * front.
 */
#include "base/error_cause.h"

#include <cerrno>

namespace travesa::base {
namespace {

struct Cause {
  std::errc code;
  const char* text;
};

constexpr Cause kCauses[] = {
    {std::errc::no_space_on_device, "no queda espacio en el disco"},
    {std::errc::permission_denied, "permiso denegado"},
    {std::errc::operation_not_permitted, "permiso denegado"},
    {std::errc::read_only_file_system, "el disco es de solo lectura"},
    {std::errc::no_such_file_or_directory, "no existe el archivo o la carpeta"},
    {std::errc::not_a_directory, "una parte del nombre no es una carpeta"},
    {std::errc::filename_too_long, "el nombre es demasiado largo"},
    {std::errc::is_a_directory, "es una carpeta"},
    {std::errc::file_exists, "ya existe"},
    {std::errc::file_too_large, "el archivo es demasiado grande"},
    {std::errc::too_many_files_open, "hay demasiados archivos abiertos"},
    {std::errc::too_many_files_open_in_system, "hay demasiados archivos abiertos"},
    {std::errc::device_or_resource_busy, "el archivo está siendo usado por otro programa"},
    {std::errc::too_many_symbolic_link_levels, "el nombre es un enlace simbólico"},
    {std::errc::invalid_argument, "el nombre no es válido"},
    {std::errc::io_error, "error de lectura o escritura en el disco"},
    {std::errc::not_enough_memory, "no hay memoria suficiente"},
};

}  // namespace

std::string ErrorCause(const std::error_code& error) {
#ifdef EDQUOT
  // std::errc has no name for EDQUOT, and not every platform defines it, so it cannot be a row of
  // the table.
  if (error == std::error_code(EDQUOT, std::generic_category())) return "se superó la cuota del disco";
#endif
  // Comparing with a std::errc goes through the code's category, so a system's own number can
  // match a portable row, as Windows' 5 (access denied) can match permission_denied.
  for (const Cause& cause : kCauses)
    if (error == cause.code) return cause.text;
  // An error_code that holds no error also ends here, as "error del sistema 0".
  return "error del sistema " + std::to_string(error.value());
}

std::string WithCause(std::string_view text, const std::error_code& error) {
  std::string result(text);
  result += ": ";
  result += ErrorCause(error);
  return result;
}

}  // namespace travesa::base
