#pragma once
// What the user is asked when the archive cannot pack or unpack a file: the
// error question with the error, the file's name, size and date, and
// "¿ Desea continuar ?" with Yes, "Si a Todo" and No. The question carries
// the error, so it is asked alone; after "Si a Todo" a job still shows each
// later failed file's error in a box, while viewing, packing and unpacking
// on their own go on silently. Entries left out for their names are not
// asked about; they are kept to be named once the run is over.

#include <cstddef>
#include <string>
#include <vector>

#include "app/ui.h"
#include "archive/archive.h"

namespace travesa::app {

// Whether a failed file's error shows in a box when the question is not
// asked (after "Si a Todo").
enum class ErrorBox { kWhenNotAsked, kNotShown };

class FailedFileQuestion {
 public:
  FailedFileQuestion(app::Ui& ui, ErrorBox box);
  // The callbacks it hands out refer to it: it stays where it was made.
  FailedFileQuestion(const FailedFileQuestion&) = delete;
  FailedFileQuestion& operator=(const FailedFileQuestion&) = delete;

  // The callbacks for the archive's runs; they refer to this object. Yes
  // goes on past the file; "Si a Todo" too, and the question is not asked
  // again until the next run starts; No or a closed dialog stops the run.
  archive::RunCallbacks Callbacks(archive::ProgressCallback progress = {});

  // How many files failed so far, asked about or not.
  int FailedFiles() const { return failed_files_; }
  // The line that names the entries unpacking left out unasked, their
  // names leading outside its folder ("" when there are none).
  std::string LeftOutText() const;

 private:
  archive::FailedFileDecision Decide(const std::exception& error, const archive::FileEntry& entry);
  app::DialogResult Ask(const std::exception& error, const archive::FileEntry& entry);

  app::Ui& ui_;
  ErrorBox box_;
  // False from "Si a Todo" to the start of the next run.
  bool asking_ = true;
  int failed_files_ = 0;
  std::vector<std::string> left_out_;  // their stored names, in UTF-8
};

// A backslash-separated stored name shortened for display to fewer than
// `limit` characters, keeping the file name whole when it fits.
std::string ShortenedName(const std::string& name, std::size_t limit);

// "dd/mm/yyyy hh:mm:ss" of a stored date; empty when it holds none.
std::string StoredDateText(double date);

}  // namespace travesa::app
