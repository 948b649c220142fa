/*
 * Checks that a system error code becomes a Spanish phrase, and that the phrase follows a message
 * after a colon and a space.
 */
#include "base/error_cause.h"

#include <gtest/gtest.h>

namespace travesa::base {
namespace {

TEST(ErrorCause, SaysTheSystemsCauseInSpanish) {
  struct Case {
    std::errc code;
    const char* cause;
  };
  const Case cases[] = {
      {std::errc::no_space_on_device, "no queda espacio en el disco"},
      {std::errc::permission_denied, "permiso denegado"},
      {std::errc::no_such_file_or_directory, "no existe el archivo o la carpeta"},
      {std::errc::filename_too_long, "el nombre es demasiado largo"},
      {std::errc::read_only_file_system, "el disco es de solo lectura"},
      {std::errc::io_error, "error de lectura o escritura en el disco"},
  };
  // std::make_error_code gives codes of the generic category, so the cases do not depend on a
  // platform's own error numbers.
  for (const Case& c : cases) EXPECT_EQ(ErrorCause(std::make_error_code(c.code)), c.cause);
  // A code with no phrase of its own still gives its number.
  EXPECT_EQ(ErrorCause(std::error_code(4242, std::generic_category())), "error del sistema 4242");
}

TEST(ErrorCause, FollowsTheTextItExplains) {
  EXPECT_EQ(WithCause("Can not create /d/X.QRW", std::make_error_code(std::errc::no_space_on_device)),
            "Can not create /d/X.QRW: no queda espacio en el disco");
}

}  // namespace
}  // namespace travesa::base
