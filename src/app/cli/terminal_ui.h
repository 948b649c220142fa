#pragma once
// The dialogs of the lower layers on a terminal without asking anything:
// messages go to stderr and the error dialog is answered by the command's
// --on-error choice. A progress printer draws a bar on stderr when it is a
// terminal and stays silent otherwise.

#include <iosfwd>
#include <string>

#include "app/ui.h"

namespace travesa::cli {

// What the command line answers to "¿ Desea continuar ?".
enum class ErrorAnswer { Continue, Abort };

// Parses "continue" or "abort" (the values CLI11 checked).
ErrorAnswer ParseErrorAnswer(const std::string& text);

class TerminalUi : public app::Ui {
 public:
  explicit TerminalUi(ErrorAnswer answer);
  TerminalUi(ErrorAnswer answer, std::ostream& out);

  app::DialogResult ShowMessage(app::MessageKind kind, const std::string& caption, const std::string& text,
                                app::MessageButtons buttons) override;
  app::DialogResult ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                                    const app::FailedFile& file) override;
  // Nothing can be typed in: every input dialog is cancelled.
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;

 private:
  ErrorAnswer answer_;
  std::ostream& out_;
};

// Usable as the archive's progress callback: `printer.Handler()`.
class ProgressPrinter {
 public:
  explicit ProgressPrinter(std::string label);
  ~ProgressPrinter();
  ProgressPrinter(const ProgressPrinter&) = delete;
  ProgressPrinter& operator=(const ProgressPrinter&) = delete;

  void Show(int percent);
  // Ends the bar's line, so that messages start on a fresh one.
  void Finish();
  auto Handler() {
    return [this](int percent) { Show(percent); };
  }

 private:
  std::string label_;
  bool enabled_;
  int shown_ = -1;
};

}  // namespace travesa::cli
