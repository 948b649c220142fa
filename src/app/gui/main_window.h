#pragma once
// The main window in Qt: three tabs (legacy files, Mixit folder, update),
// the output editor, "&Importar" and "&Cerrar", the progress bar. It only
// draws; its rules are app::MainForm's, the jobs' steps app::JobDriver's.

#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/gui/file_name_edit.h"
#include "app/gui/folder_edit.h"
#include "app/gui/import_report_dialog.h"
#include "app/window/main_form.h"
#include "app/window/main_form_view.h"
#include "platform/share_block.h"
#include "platform/window_messages.h"
#include "targetdb/importer.h"

namespace travesa::gui {

class MainWindow : public QWidget, public app::MainFormView, public platform::MainWindowMessages {
  Q_OBJECT

 public:
  // command_line_file: the program's first argument, empty without one.
  // share_block: the host's block to look for (tests use their own).
  // answerer: who answers the jobs' questions; null for the window's boxes.
  MainWindow(targetdb::Importer& importer, std::filesystem::path program_folder, QString command_line_file,
             std::string share_block = platform::kShareBlockName, app::Answerer* answerer = nullptr,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The message boxes; tests replace them to answer without a screen.
  using MessagePresenter = std::function<app::DialogResult(app::MessageKind, const std::string&,
                                                           const std::string&, app::MessageButtons)>;
  void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
  // The report at the end of an import job; tests replace it too.
  using ReportPresenter = std::function<void(const std::vector<ImportedDatabase>&)>;
  void setReportPresenter(ReportPresenter presenter) { report_presenter_ = std::move(presenter); }

  // The controls, for tests that drive the window.
  QTabWidget* tabs() const { return tabs_; }
  QWidget* legacyTab() const { return legacy_tab_; }
  QWidget* mixitTab() const { return mixit_tab_; }
  QWidget* updateTab() const { return update_tab_; }
  FileNameEdit* legacyFileEdit() const { return legacy_file_; }
  FolderEdit* mixitFolderEdit() const { return mixit_folder_; }
  FileNameEdit* updateFileEdit() const { return update_file_; }
  FileNameEdit* outputFileEdit() const { return output_file_; }
  QLabel* outputLabel() const { return output_label_; }
  QPushButton* importButton() const { return import_button_; }
  QPushButton* closeButton() const { return close_button_; }
  QProgressBar* progressBar() const { return progress_bar_; }

  bool StartedByHost() const { return form_.StartedByHost(); }
  const app::JobDriver& driver() const { return form_.driver(); }

  // WM_IMPORTER as it reaches the window: code 5 brings it forward, every
  // other code is dropped.
  void HandleImporterMessage(const platform::WindowMessage& message) { form_.HandleImporterMessage(message); }

  // --- app::MainFormView ---
  app::SourceTab CurrentTab() const override;
  void ShowTab(app::SourceTab tab) override;
  void SetUpdateTabTitle(const std::string& title) override;
  std::string EditorText(app::Editor editor) const override;
  void SetEditorText(app::Editor editor, const std::string& text) override;
  void FocusEditor(app::Editor editor) override;
  std::vector<std::string> LegacySelection() const override;
  void SetLegacySelection(const std::vector<std::string>& names) override;
  int FilterIndex(app::Editor editor) const override;
  void SetFilterIndex(app::Editor editor, int index) override;
  void SetOutputLabel(const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetControlsEnabled(bool enabled) override;
  void ShowProgressBar(bool visible) override;
  void SetProgress(int percent) override;
  void SetBusyCursor(bool busy) override;
  void ProcessMessages() override;
  void RunJobSoon() override;
  void CloseWindow() override;
  void EndRun(int exit_code) override;
  bool IsMinimized() const override;
  void Restore() override;
  void BringToFront() override;
  void JobFinished(app::JobEnd end) override;
  app::DialogResult ShowMessage(app::MessageKind kind, const std::string& caption, const std::string& text,
                                app::MessageButtons buttons) override;
  app::DialogResult ShowErrorDialog(const app::Ui::ErrorDialogTexts& texts, const std::string& message,
                                    const app::FailedFile& file) override;
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;
  void ShowReport(const std::vector<ImportedDatabase>& imported) override;

  // --- platform::MainWindowMessages: the workspace's notices ---
  void Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;

 signals:
  // A job ended (after its result box); for tests and the host.
  void jobFinished(app::JobEnd end);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void AddTabAccelerator(const QKeySequence& keys, QWidget* tab, ListEdit* editor, bool label_has_it);
  void AddTabSwitching();
  ListEdit* EditorOf(app::Editor editor) const;
  FileNameEdit* FileEditorOf(app::Editor editor) const;
  void PresentReport(const std::vector<ImportedDatabase>& imported);

  app::MainForm form_;
  QString command_line_file_;
  MessagePresenter presenter_;
  ReportPresenter report_presenter_;
  bool shown_ = false;

  QTabWidget* tabs_ = nullptr;
  QWidget* legacy_tab_ = nullptr;
  QWidget* mixit_tab_ = nullptr;
  QWidget* update_tab_ = nullptr;
  FileNameEdit* legacy_file_ = nullptr;
  FolderEdit* mixit_folder_ = nullptr;
  FileNameEdit* update_file_ = nullptr;
  FileNameEdit* output_file_ = nullptr;
  QLabel* output_label_ = nullptr;
  QPushButton* import_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QProgressBar* progress_bar_ = nullptr;
  QShortcut* output_shortcut_ = nullptr;
  QPointer<QWidget> focus_before_job_;
};

}  // namespace travesa::gui
