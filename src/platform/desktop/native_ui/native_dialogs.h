#pragma once
// Windows only: the system's boxes and list dialogs, and two small dialogs
// of our own (an input line, a report), over a window of native_window.h.
// Texts are UTF-8; `owner` is the owning window's handle (0 for none).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace travesa::platform::native_ui {

enum class BoxIcon { Warning, Error, Information, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// MessageBoxW, its buttons named in Spanish ("Aceptar", "Cancelar", "Sí",
// "No", ...) whatever the system's language; the answer is the system's
// result code (IDOK = 1 ... IDNO = 7), 0 when the box was closed without one.
int ShowMessageBox(std::uintptr_t owner, BoxIcon icon, const std::string& caption, const std::string& text,
                   BoxButtons buttons);

// A warning with buttons of the caller's texts (the first is the default);
// the index of the one pressed, or nullopt when the box was closed.
std::optional<std::size_t> AskWithButtons(std::uintptr_t owner, const std::string& caption,
                                          const std::string& text, const std::vector<std::string>& buttons);

// A line to edit under a prompt, with OK and Cancel; nullopt on Cancel.
std::optional<std::string> AskLine(std::uintptr_t owner, const std::string& caption,
                                   const std::string& prompt, const std::string& value);

// A summary above a read-only, scrolling details area that takes what the
// user adds to the dialog's size; a button that saves, one that copies, and
// OK.
struct ReportDialog {
  std::string caption{}, summary{}, details_label{}, details{};
  std::string save_button{}, copy_button{};
  // What the copy button puts on the clipboard, as Unicode text.
  std::string copied_text{};
  // Run by the save button with the dialog's own handle, to own what it opens.
  std::function<void(std::uintptr_t dialog)> save{};
};
void ShowReport(std::uintptr_t owner, const ReportDialog& report);

// The open and save dialogs. filter: "description|pattern|description|..."
struct FileDialog {
  std::string title;
  std::string filter;
  // Added by the dialog to a name typed without one (".yaq"); none leaves
  // the name as typed.
  std::string default_extension;
  std::string file_name;  // shown at the start
  int filter_index = 1;   // from 1
  bool save = false;
  bool multiple = false;  // an open dialog choosing several files
};
struct FileChoice {
  std::vector<std::string> files;
  int filter_index = 1;
};
std::optional<FileChoice> ChooseFiles(std::uintptr_t owner, const FileDialog& dialog);

// The system's folder dialog with a guiding text, opened on `start` (when
// it names a folder).
std::optional<std::string> ChooseFolder(std::uintptr_t owner, const std::string& text,
                                        const std::string& start = {});

}  // namespace travesa::platform::native_ui
