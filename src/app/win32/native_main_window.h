#pragma once
// The main window as a native Windows window: the same controls, texts and
// keys as the Qt window, over the native controls of
// platform/desktop/native_ui. It only draws; its rules are app::MainForm's,
// the jobs' steps app::JobDriver's.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/main_form.h"
#include "app/window/main_form_view.h"
#include "platform/desktop/native_ui/native_dialogs.h"
#include "platform/desktop/native_ui/native_window.h"
#include "platform/share_block.h"
#include "platform/window_messages.h"

namespace travesa::app::win32 {

namespace ui = platform::native_ui;

class NativeMainWindow : public MainFormView, public platform::MainWindowMessages {
 public:
  struct Options {
    // The registered class name, by which a second copy and the host find
    // the window; tests use their own.
    std::string class_name = platform::kMainWindowClassName;
    // The host's block to look for (tests use their own).
    std::string share_block = platform::kShareBlockName;
    // Whether closing the window ends the program's message loop.
    bool ends_message_loop = true;
    // Who answers the jobs' questions; null for the window's boxes.
    Answerer* answerer = nullptr;
  };

  NativeMainWindow(targetdb::Importer& importer, std::filesystem::path program_folder,
                   std::string command_line_file, Options options);

  // Shows the window; the first show runs its first-show sequence.
  void Show() { window_.Show(); }

  // What the boxes, the list dialogs and the report are; tests replace them
  // to answer without a screen.
  using MessagePresenter =
      std::function<DialogResult(MessageKind, const std::string&, const std::string&, MessageButtons)>;
  void SetMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
  using ReportPresenter = std::function<void(const std::vector<ImportedDatabase>&)>;
  void SetReportPresenter(ReportPresenter presenter) { report_presenter_ = std::move(presenter); }
  // The report dialog itself, the report presenter's default; its
  // "Guardar..." asks for the name through the file dialog runner.
  void ShowReportDialog(const std::vector<ImportedDatabase>& imported);
  using FileDialogRunner = std::function<std::optional<ui::FileChoice>(const ui::FileDialog&)>;
  void SetFileDialogRunner(FileDialogRunner runner) { file_dialog_ = std::move(runner); }
  // After each job's boxes.
  void OnJobFinished(std::function<void(JobEnd)> done) { on_job_finished_ = std::move(done); }

  // The controls, for tests that drive the window.
  struct ListEditor {
    ui::Edit* edit = nullptr;
    ui::Button* button = nullptr;  // "...", hint "Ver lista"
  };
  ui::Window& window() { return window_; }
  ui::TabBar& tabs() { return *tabs_; }
  const ListEditor& editor(Editor editor) const { return editors_[static_cast<int>(editor)]; }
  ui::Label& outputLabel() { return *output_label_; }
  ui::Button& importButton() { return *import_button_; }
  ui::Button& closeButton() { return *close_button_; }
  ui::ProgressBar& progressBar() { return *progress_bar_; }
  bool StartedByHost() const { return form_.StartedByHost(); }

  // --- app::MainFormView ---
  SourceTab CurrentTab() const override;
  void ShowTab(SourceTab tab) override;
  void SetUpdateTabTitle(const std::string& title) override;
  std::string EditorText(Editor editor) const override;
  void SetEditorText(Editor editor, const std::string& text) override;
  void FocusEditor(Editor editor) override;
  std::vector<std::string> LegacySelection() const override { return legacy_selection_; }
  void SetLegacySelection(const std::vector<std::string>& names) override { legacy_selection_ = names; }
  int FilterIndex(Editor editor) const override;
  void SetFilterIndex(Editor editor, int index) override;
  void SetOutputLabel(const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetControlsEnabled(bool enabled) override;
  void ShowProgressBar(bool visible) override;
  void SetProgress(int percent) override;
  void SetBusyCursor(bool busy) override;
  void ProcessMessages() override;
  void RunJobSoon() override;
  void CloseWindow() override;
  // The message loop the window ends returns exit_code.
  void EndRun(int exit_code) override;
  bool IsMinimized() const override;
  void Restore() override;
  void BringToFront() override;
  void JobFinished(JobEnd end) override;
  DialogResult ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                           MessageButtons buttons) override;
  DialogResult ShowErrorDialog(const Ui::ErrorDialogTexts& texts, const std::string& message,
                               const FailedFile& file) override;
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;
  void ShowReport(const std::vector<ImportedDatabase>& imported) override;

  // --- platform::MainWindowMessages: the workspace's notices ---
  void Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;

 private:
  void BuildControls();
  ListEditor AddListEditor(int y, Editor editor);
  void ShowPage(SourceTab tab);
  void OpenListDialog(Editor editor);
  ui::FileDialog FileDialogOf(Editor editor) const;
  // Alt+letter runs `action` while `control` takes input.
  void AddAccelerator(char letter, ui::Control& control, std::function<void()> action);
  // "Guardar..." of the report: `text` as UTF-8 in the file the user names.
  void SaveReport(std::uintptr_t dialog, const std::string& text, const std::string& suggested_name);
  // What the boxes and file dialogs belong to: the window, or the report
  // dialog while its button asks.
  std::uintptr_t DialogOwner() const { return dialog_owner_ != 0 ? dialog_owner_ : window_.Handle(); }

  ui::Window window_;
  MainForm form_;
  std::string command_line_file_;
  MessagePresenter presenter_;
  ReportPresenter report_presenter_;
  FileDialogRunner file_dialog_;
  std::function<void(JobEnd)> on_job_finished_;
  std::uintptr_t dialog_owner_ = 0;

  ui::TabBar* tabs_ = nullptr;
  std::array<ListEditor, 4> editors_;
  // The prompt of each tab's page, shown with its editor.
  std::array<ui::Label*, 3> page_prompts_{};
  ui::Label* output_label_ = nullptr;
  ui::Button* import_button_ = nullptr;
  ui::Button* close_button_ = nullptr;
  ui::ProgressBar* progress_bar_ = nullptr;
  std::vector<std::string> legacy_selection_;
  std::array<int, 4> filter_index_{1, 1, 1, 1};
};

}  // namespace travesa::app::win32
