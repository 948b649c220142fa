#pragma once
// The main window's rules, whatever toolkit draws it: the first show, the
// output names the window derives (and drops again when the source or the
// tab changes), the job started by "&Importar" (one at a time, the controls
// disabled, a question before replacing a file the user did not name, the
// report at its end, the focus back on the control an error is about), the
// close refused during a job and the hand-off to a host, and WM_IMPORTER. The
// window (app::MainFormView) only shows; the jobs' steps live in
// app::JobDriver.

#include <filesystem>
#include <string>
#include <vector>

#include "app/job_driver.h"
#include "app/job_ui.h"
#include "app/window/answerer.h"
#include "app/window/host_link.h"
#include "app/window/main_form_view.h"
#include "platform/window_messages.h"

namespace travesa::app {

class MainForm : public JobUi {
 public:
  // answerer: the view itself, or the unattended run's (unattended.h).
  // main_window receives the workspace's notices; share_block: the host's
  // block to look for (tests use their own).
  MainForm(MainFormView& view, Answerer& answerer, targetdb::Importer& importer,
           std::filesystem::path program_folder, platform::UserLocale locale,
           workspace::MoveToTrash move_to_trash, platform::MainWindowMessages* main_window,
           std::string share_block = platform::kShareBlockName);

  // The window's first show; command_line_file is empty without one.
  void FirstShow(const std::string& command_line_file);
  // A list dialog of the legacy or update editor closed with a choice.
  void SourceChosen();
  // The user typed in the legacy, Mixit or update editor.
  void SourceEdited();
  // Another tab shows.
  void TabChanged();
  // The output editor's dialog closed with a choice.
  void OutputChosen();
  // The user typed in the output editor.
  void OutputEdited();
  // "&Importar".
  void RunJob();
  // The window is asked to close: false during a job; otherwise a
  // host-started run hands its names to the host.
  bool Closing();
  // WM_IMPORTER as it reaches the window: code 5 brings it forward, every
  // other code is dropped.
  void HandleImporterMessage(const platform::WindowMessage& message);

  bool StartedByHost() const { return host_.StartedByHost(); }
  const JobDriver& driver() const { return driver_; }

  // --- app::JobUi, for the driver: the boxes through the answerer ---
  DialogResult ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                           MessageButtons buttons) override;
  DialogResult ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                               const FailedFile& file) override;
  std::optional<std::string> ShowInputDialog(const std::string& caption, const std::string& prompt,
                                             const std::string& value) override;
  void ProcessMessages() override;
  void SetBusyCursor(bool busy) override;
  void SetCaption(const std::string& caption) override;
  void ShowProgressBar(bool visible) override;
  void SetProgress(int percent) override;
  void ShowImportReport(const std::filesystem::path& db_file, const targetdb::ImportReport& report) override;
  // Asked in the window's own run only: a host's flow stays as it was.
  bool OffersRepairedCopy(const std::filesystem::path& db_file, const std::filesystem::path& copy) override;
  void ShowImported(const std::vector<std::string>& db_files) override;

 private:
  JobRequest RequestFromEditors() const;
  // Puts a name of the window's own in the output editor ("" clears it),
  // with the label that goes with it.
  void SetDerivedOutput(const std::string& name);
  // The output a derived name becomes for the shown tab's source: the
  // batch pattern of a multiple choice, else none (the job derives it).
  void DeriveOutputAgain();
  // The editor of the shown tab's source.
  Editor SourceEditor() const;
  // Shows what the job's imports left out, if anything, once.
  void ShowJobReport();

  MainFormView& view_;
  Answerer& answerer_;
  JobDriver driver_;
  HostLink host_;
  std::vector<ImportedDatabase> imported_;  // the current job's
  bool job_running_ = false;
  // The output editor holds a name the window made, not the user.
  bool output_derived_ = true;
  // The user named or chose the output since the last job.
  bool output_confirmed_ = false;
  // An unattended run imports the named file at once, then ends.
  bool run_at_once_ = false;
};

}  // namespace travesa::app
