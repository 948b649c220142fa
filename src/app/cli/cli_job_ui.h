#pragma once
// The jobs' user interface on a terminal: the system's messages on stderr
// (through TerminalUi), each step with a progress bar when stderr is a
// terminal, and the import report or the name of the file an update wrote
// on stdout.

#include <memory>

#include "app/job_ui.h"
#include "cli/terminal_ui.h"

namespace travesa::cli {

class CliJobUi : public app::JobUi {
 public:
  explicit CliJobUi(ErrorAnswer answer) : terminal_(answer) {}

  app::DialogResult ShowMessage(app::MessageKind kind, const std::string& caption, const std::string& text,
                                app::MessageButtons buttons) override;
  app::DialogResult ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                                    const app::FailedFile& file) override;
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;
  void SetCaption(const std::string& caption) override;
  void ShowProgressBar(bool) override {}
  void SetProgress(int percent) override;
  void ShowImportReport(const std::filesystem::path& db_file, const targetdb::ImportReport& report) override;
  void ShowDatabaseWritten(const std::filesystem::path& db_file) override;

 private:
  TerminalUi terminal_;
  std::unique_ptr<ProgressPrinter> progress_;
};

}  // namespace travesa::cli
