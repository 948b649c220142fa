/*
 * Stands in for the user when nobody is present: messages, error questions and reports go to
 * standard error, and each question gets a fixed answer without waiting. UnattendedAnswererIfAsked
 * makes the answerer only when TRAVESA_UNATTENDED is found in the environment; otherwise it
 * returns null.
 */
#include "app/window/unattended.h"

#include <iostream>

#include "base/environment.h"

namespace travesa::app {
namespace {

// The answer of a box's first button.
DialogResult FirstButton(MessageButtons buttons) {
  // A yes/no question is thus agreed to and an abort box aborts, while a retry box gets Retry each
  // time it is asked.
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return DialogResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return DialogResult::Yes;
    case MessageButtons::RetryCancel:
      return DialogResult::Retry;
    case MessageButtons::AbortRetryIgnore:
      return DialogResult::Abort;
  }
  return DialogResult::Ok;
}

}  // namespace

DialogResult UnattendedAnswerer::ShowMessage(MessageKind /*kind*/, const std::string& caption,
                                             const std::string& text, MessageButtons buttons) {
  std::cerr << caption << ": " << text << '\n';
  return FirstButton(buttons);
}

DialogResult UnattendedAnswerer::ShowErrorDialog(const Ui::ErrorDialogTexts& texts,
                                                 const std::string& message, const FailedFile& file) {
  std::cerr << texts.caption << ": " << FailedFileText(texts, message, file) << '\n';
  // The same answer whatever the error or the file.
  return DialogResult::Yes;
}

std::optional<std::string> UnattendedAnswerer::ShowInputDialog(const std::string& /*caption*/,
                                                               const std::string& /*prompt*/,
                                                               const std::string& /*value*/) {
  // The proposed value is not taken up; the caller gets none.
  return std::nullopt;
}

void UnattendedAnswerer::ShowReport(const std::vector<ImportedDatabase>& imported) {
  std::cerr << ReportText(imported);
}

std::unique_ptr<Answerer> UnattendedAnswererIfAsked() {
  if (!base::GetEnvironment("TRAVESA_UNATTENDED")) return nullptr;
  return std::make_unique<UnattendedAnswerer>();
}

}  // namespace travesa::app
