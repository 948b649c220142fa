#pragma once
// The dialogs and the few user-interface services a job needs. The window,
// the command line and the tests each provide an implementation; the job
// driver alone uses it, so no layer below the app talks to a terminal or a
// window.

#include <cstdint>
#include <optional>
#include <string>

namespace travesa::app {

enum class MessageKind { Warning, Error, Information, Confirmation };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The values are fixed to the standard dialog result codes (YesToAll is the
// error dialog's own), so a result printed as a number, as a failing test
// prints it, reads as the code that dialog returns.
enum class DialogResult : int {
  Closed = 0,
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  YesToAll = 102,
};

// What the archive's error dialog shows about the file that failed.
struct FailedFile {
  std::string name;  // already shortened for display
  std::int64_t size = 0;
  std::string date;  // date and time, already formatted
};

class Ui {
 public:
  virtual ~Ui() = default;

  // A message box with a caption, an icon chosen by kind and the given buttons.
  virtual DialogResult ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                                   MessageButtons buttons) = 0;

  // The archive's error dialog: answers Yes, YesToAll, No or Closed. The
  // button texts are passed so every implementation shows the same words.
  struct ErrorDialogTexts {
    std::string caption, error_label, file_label, question, yes, yes_to_all, no;
  };
  virtual DialogResult ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                                       const FailedFile& file) = 0;

  // An input line with OK and Cancel; nullopt on Cancel.
  virtual std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                                     const std::string& value) = 0;

  // Lets the window repaint during a long step; nothing elsewhere.
  virtual void ProcessMessages() {}

  // The hourglass while a database is saved; nothing elsewhere.
  virtual void SetBusyCursor(bool /*busy*/) {}
};

}  // namespace travesa::app
