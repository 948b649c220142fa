#pragma once
// The error question about a file the archive could not pack or unpack:
// the error, the file's name, size and date, and "¿ Desea continuar ?" with
// Yes, "Si a Todo" and No.

#include <cstddef>
#include <string>

#include "archive/archive.h"
#include "app/ui.h"

namespace travesa::app {

// Asks `ui` about each failed file: Yes goes on, "Si a Todo" goes on without
// asking again, No or a closed dialog stops the run.
archive::FailedFileHandler FailedFileQuestion(app::Ui& ui);

// A backslash-separated stored name shortened for display to fewer than
// `limit` characters, keeping the file name whole when it fits.
std::string ShortenedName(const std::string& name, std::size_t limit);

// "dd/mm/yyyy hh:mm:ss" of a stored date; empty when it holds none.
std::string StoredDateText(double date);

}  // namespace travesa::app
