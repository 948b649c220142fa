#pragma once
// Who answers the questions of the window's jobs and reads their reports:
// the user, in the window's own boxes (app::MainFormView), or nobody, in an
// unattended run (unattended.h). It is chosen once, when the window is made,
// so that the window's rules never ask which run this is.

#include <optional>
#include <string>
#include <vector>

#include "app/import_report_text.h"
#include "app/ui.h"

namespace travesa::app {

class Answerer {
 public:
  virtual ~Answerer() = default;

  virtual DialogResult ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                                   MessageButtons buttons) = 0;
  virtual DialogResult ShowErrorDialog(const Ui::ErrorDialogTexts& texts, const std::string& message,
                                       const FailedFile& file) = 0;
  virtual std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                                     const std::string& value) = 0;
  // What a job's imports left out; only called when something was.
  virtual void ShowReport(const std::vector<ImportedDatabase>& imported) = 0;
  // Whether a file named on the command line is imported at once, as if
  // "&Importar" were pressed: nobody is there to press it.
  virtual bool ImportsNamedFileAtOnce() const { return false; }
  // Whether a damaged file's repaired copy is offered after a failed
  // update: nobody is there to want one in an unattended run.
  virtual bool OffersRepairs() const { return true; }
};

// The text of the archive's error question: the error, the file that
// failed (name, size, date) and the question.
std::string FailedFileText(const Ui::ErrorDialogTexts& texts, const std::string& message,
                           const FailedFile& file);

// The box after a job that wrote its files: "Archivo importado
// correctamente." and each file written, on a line of its own.
std::string ImportedText(const std::vector<std::string>& db_files);

}  // namespace travesa::app
