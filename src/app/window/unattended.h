#pragma once
// Unattended runs (TRAVESA_UNATTENDED set, for scripts and tests): the
// window shows no box. Its text goes to standard error and the first
// button is the answer; a file named on the command line is imported at
// once.

#include <memory>

#include "app/window/answerer.h"

namespace travesa::app {

class UnattendedAnswerer : public Answerer {
 public:
  DialogResult ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                           MessageButtons buttons) override;
  // "Si": the run goes on past the failed file.
  DialogResult ShowErrorDialog(const Ui::ErrorDialogTexts& texts, const std::string& message,
                               const FailedFile& file) override;
  // Cancelled.
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;
  void ShowReport(const std::vector<ImportedDatabase>& imported) override;
  bool ImportsNamedFileAtOnce() const override { return true; }
  bool OffersRepairs() const override { return false; }
};

// The answerer of this run when the environment asks for an unattended
// one, or null: the window's own boxes answer. Asked once, at start-up.
std::unique_ptr<Answerer> UnattendedAnswererIfAsked();

}  // namespace travesa::app
