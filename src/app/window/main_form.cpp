#include "app/window/main_form.h"

#include <algorithm>

#include "app/db_file_names.h"
#include "app/messages.h"
#include "app/window/window_texts.h"

namespace travesa::app {

MainForm::MainForm(MainFormView& view, Answerer& answerer, targetdb::Importer& importer,
                   std::filesystem::path program_folder, platform::UserLocale locale,
                   workspace::MoveToTrash move_to_trash, platform::MainWindowMessages* main_window,
                   std::string share_block)
    : view_(view),
      answerer_(answerer),
      driver_(importer, *this, std::move(program_folder), std::move(locale), std::move(move_to_trash),
              main_window),
      host_(std::move(share_block)) {}

void MainForm::FirstShow(const std::string& command_line_file) {
  view_.SetFilterIndex(Editor::UpdateFile, kQuorelFilter);
  view_.SetFilterIndex(Editor::OutputFile, kQuorelFilter);
  view_.SetCaption(kVersionCaption);
  view_.SetUpdateTabTitle(kUpdateTabTitle + std::string(kQuorelExtension));
  host_.Detect();
  if (command_line_file.empty()) {
    view_.FocusEditor(Editor::UpdateFile);
    return;
  }
  view_.SetLegacySelection({command_line_file});
  view_.SetEditorText(Editor::LegacyFile, command_line_file);
  view_.SetEditorText(Editor::OutputFile, WithExtension(command_line_file, driver_.OutputExtension()));
  view_.ShowTab(SourceTab::Legacy);
  view_.FocusEditor(Editor::LegacyFile);
  if (answerer_.ImportsNamedFileAtOnce()) view_.RunJobSoon();
}

void MainForm::SourceChosen() {
  const std::string& ext = driver_.OutputExtension();
  switch (view_.CurrentTab()) {
    case SourceTab::Legacy: {
      const std::size_t chosen = view_.LegacySelection().size();
      const std::string legacy_file = view_.EditorText(Editor::LegacyFile);
      if (chosen >= 2) {
        view_.SetOutputLabel(kOutputLabelBatch + ext + kOutputLabelBatchEnd);
        view_.SetEditorText(Editor::OutputFile, BatchPattern(legacy_file, ext));
      } else if (chosen == 1) {
        view_.SetEditorText(Editor::OutputFile, WithExtension(legacy_file, ext));
      }
      break;
    }
    case SourceTab::Update:
      view_.SetEditorText(Editor::OutputFile, WithExtension(view_.EditorText(Editor::UpdateFile), ext));
      break;
    case SourceTab::Mixit:
      break;
  }
}

void MainForm::OutputChosen() {
  const std::string ext =
      ExtensionForFilter(view_.FilterIndex(Editor::OutputFile)).value_or(driver_.OutputExtension());
  view_.SetEditorText(Editor::OutputFile, WithExtension(view_.EditorText(Editor::OutputFile), ext));
}

JobRequest MainForm::RequestFromEditors() const {
  JobRequest request;
  switch (view_.CurrentTab()) {
    case SourceTab::Legacy:
      request.kind = JobKind::ImportLegacy;
      break;
    case SourceTab::Mixit:
      request.kind = JobKind::ImportMixit;
      break;
    case SourceTab::Update:
      request.kind = JobKind::UpdateDatabase;
      break;
  }
  request.legacy_file = view_.EditorText(Editor::LegacyFile);
  request.legacy_selection = view_.LegacySelection();
  request.mixit_folder = view_.EditorText(Editor::MixitFolder);
  request.update_file = view_.EditorText(Editor::UpdateFile);
  request.output_file = view_.EditorText(Editor::OutputFile);
  request.output_extension = ExtensionForFilter(view_.FilterIndex(Editor::OutputFile));
  return request;
}

void MainForm::RunJob() {
  if (job_running_) return;
  job_running_ = true;
  view_.SetControlsEnabled(false);
  JobRequest request = RequestFromEditors();
  const JobEnd end = driver_.Run(request);
  ShowJobReport();
  view_.SetEditorText(Editor::OutputFile, request.output_file);
  view_.SetControlsEnabled(true);
  job_running_ = false;
  view_.JobFinished(end);
  const bool job_completed = end == JobEnd::Imported || end == JobEnd::AlreadyUpToDate;
  if (host_.StartedByHost() && job_completed) view_.CloseWindow();
}

bool MainForm::Closing() {
  // No close in the middle of a job: its files would be left half-written.
  if (job_running_) return false;
  host_.HandOff(view_.EditorText(Editor::LegacyFile), view_.EditorText(Editor::OutputFile),
                driver_.WorkFolderLeft());
  return true;
}

void MainForm::HandleImporterMessage(const platform::WindowMessage& message) {
  if (message.message != platform::WM_IMPORTER || message.wparam != platform::kImporterBringToFront) return;
  if (view_.IsMinimized())
    view_.Restore();
  else
    view_.BringToFront();
}

DialogResult MainForm::ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                                   MessageButtons buttons) {
  return answerer_.ShowMessage(kind, caption, text, buttons);
}

DialogResult MainForm::ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                                       const FailedFile& file) {
  return answerer_.ShowErrorDialog(texts, message, file);
}

std::optional<std::string> MainForm::ShowInputDialog(const std::string& caption, const std::string& prompt,
                                                     const std::string& value) {
  return answerer_.ShowInputDialog(caption, prompt, value);
}

void MainForm::ProcessMessages() { view_.ProcessMessages(); }

void MainForm::SetBusyCursor(bool busy) { view_.SetBusyCursor(busy); }

void MainForm::SetCaption(const std::string& caption) {
  view_.SetProgress(0);  // each step's progress starts afresh
  view_.SetCaption(caption);
}

void MainForm::ShowProgressBar(bool visible) { view_.ShowProgressBar(visible); }

void MainForm::SetProgress(int percent) { view_.SetProgress(percent); }

void MainForm::ShowImportReport(const std::filesystem::path& db_file, const targetdb::ImportReport& report) {
  // Kept until the job ends: a batch gets one report.
  imported_.push_back({db_file, report});
}

void MainForm::ShowJobReport() {
  std::vector<ImportedDatabase> imported = std::move(imported_);
  imported_.clear();
  const bool anything_to_tell = std::any_of(
      imported.begin(), imported.end(), [](const ImportedDatabase& db) { return db.report.HasFindings(); });
  if (anything_to_tell) answerer_.ShowReport(imported);
}

}  // namespace travesa::app
