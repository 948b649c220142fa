#pragma once
// The main window: three tabs (legacy files, Mixit folder, update), the
// output editor, "&Importar" and "&Cerrar", the progress bar. It only shows
// the jobs; their steps live in app::JobDriver.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/gui/file_name_edit.h"
#include "app/gui/folder_edit.h"
#include "app/gui/host_link.h"
#include "app/job_driver.h"
#include "app/job_ui.h"
#include "platform/local_message.h"
#include "platform/window_messages.h"
#include "targetdb/importer.h"

namespace travesa::gui {

class MainWindow : public QWidget, public app::JobUi, public platform::MainWindowMessages {
  Q_OBJECT

 public:
  // command_line_file: the program's first argument, empty without one.
  // share_block: the host's block to look for (tests use their own).
  MainWindow(targetdb::Importer& importer, std::filesystem::path program_folder, QString command_line_file,
             std::string share_block = platform::kShareBlockName, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The message boxes; tests replace them to answer without a screen.
  using MessagePresenter = std::function<platform::DialogResult(
      platform::MessageKind, const std::string&, const std::string&, platform::MessageButtons)>;
  void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }

  // The controls, named as the form names them.
  QTabWidget* pc() const { return pc_; }
  QWidget* tsyaq() const { return tsyaq_; }
  QWidget* TabSheet2() const { return tab_sheet2_; }
  QWidget* tQRW() const { return tqrw_; }
  FileNameEdit* fnyaq() const { return fnyaq_; }
  FolderEdit* deMixit() const { return de_mixit_; }
  FileNameEdit* fnUpdate() const { return fn_update_; }
  FileNameEdit* fnQRW() const { return fn_qrw_; }
  QLabel* l2() const { return l2_; }
  QPushButton* BitBtn1() const { return bit_btn1_; }
  QPushButton* BitBtn2() const { return bit_btn2_; }
  QProgressBar* pb() const { return pb_; }

  bool StartedByHost() const { return host_.StartedByHost(); }
  bool JobRunning() const { return job_running_; }
  const app::JobDriver& driver() const { return driver_; }

  // WM_IMPORTER as it reaches the window: code 5 brings it forward, every
  // other code is dropped.
  void HandleImporterMessage(const platform::WindowMessage& message);

  // --- app::JobUi ---
  platform::DialogResult ShowMessage(platform::MessageKind kind, const std::string& caption,
                                     const std::string& text, platform::MessageButtons buttons) override;
  platform::DialogResult ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                                         const platform::FailedFile& file) override;
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;
  void ProcessMessages() override;
  void SetBusyCursor(bool busy) override;
  void SetCaption(const std::string& caption) override;
  void ShowProgressBar(bool visible) override;
  void SetProgress(int percent) override;
  void ShowImportReport(const std::filesystem::path& db_file, const targetdb::ImportReport& report) override;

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
  void FormShow();
  void BitBtn1Click();
  void fnyaqAfterDialog();
  void fnQRWAfterDialog();
  app::JobRequest RequestFromEditors() const;
  void SetControlsEnabled(bool enabled);

  app::JobDriver driver_;
  QString command_line_file_;
  HostLink host_;
  MessagePresenter presenter_;
  bool shown_ = false;
  bool job_running_ = false;

  QTabWidget* pc_ = nullptr;
  QWidget* tsyaq_ = nullptr;
  QWidget* tab_sheet2_ = nullptr;
  QWidget* tqrw_ = nullptr;
  FileNameEdit* fnyaq_ = nullptr;
  FolderEdit* de_mixit_ = nullptr;
  FileNameEdit* fn_update_ = nullptr;
  FileNameEdit* fn_qrw_ = nullptr;
  QLabel* l2_ = nullptr;
  QPushButton* bit_btn1_ = nullptr;
  QPushButton* bit_btn2_ = nullptr;
  QProgressBar* pb_ = nullptr;
};

}  // namespace travesa::gui
