/*
 * Turns the window's events into calls on the view, the answerer, the job driver and the host
 * link. Two flags govern the output name: output_derived_ marks one that is dropped when the
 * source changes, output_confirmed_ one that the next job may use without asking before it
 * replaces a file. RunJob copies the editors into a JobRequest for the driver, which calls back
 * through the JobUi methods while it works; import reports gather in imported_ until it returns.
 * FirstShow comes before any job, because it is what looks for the host.
 */
#include "app/window/main_form.h"

#include <algorithm>

#include "app/db_file_names.h"
#include "app/doctor_messages.h"
#include "app/messages.h"
#include "app/window/window_texts.h"
#include "base/interrupt_cleanup.h"
#include "base/message_text.h"
#include "base/utf8_path.h"

namespace travesa::app {

// view_ and answerer_ are declared before driver_, so both are bound when the driver receives
// *this; host_ and the members after it are not built yet at that point.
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
  view_.ShowTab(SourceTab::Legacy);
  view_.SetLegacySelection({command_line_file});
  view_.SetEditorText(Editor::LegacyFile, command_line_file);
  SetDerivedOutput(WithExtension(command_line_file, driver_.OutputExtension()));
  view_.FocusEditor(Editor::LegacyFile);
  if (answerer_.ImportsNamedFileAtOnce()) {
    // Set before the job is asked for, because RunJob reads it at its end to decide whether to end
    // the run.
    run_at_once_ = true;
    view_.RunJobSoon();
  }
}

// The flags are set after the text, so they win even if the view reports the change as an edit.
// Clearing output_confirmed_ keeps an earlier choice by the user from covering a name the window
// made.
void MainForm::SetDerivedOutput(const std::string& name) {
  view_.SetOutputLabel(kOutputLabel);
  view_.SetEditorText(Editor::OutputFile, name);
  output_derived_ = true;
  output_confirmed_ = false;
}

void MainForm::DeriveOutputAgain() {
  const std::string& ext = driver_.OutputExtension();
  // With 2 names chosen on the legacy tab the output becomes a batch pattern; with 0 or 1, or on
  // another tab, the editor is cleared.
  if (view_.CurrentTab() == SourceTab::Legacy && view_.LegacySelection().size() >= 2) {
    SetDerivedOutput(BatchPattern(view_.EditorText(Editor::LegacyFile), ext));
    // Comes after SetDerivedOutput, which puts the plain label back.
    view_.SetOutputLabel(kOutputLabelBatch + ext + kOutputLabelBatchEnd);
    return;
  }
  // Empty, the job derives the name from the source it reads.
  SetDerivedOutput("");
}

void MainForm::SourceChosen() {
  const std::string& ext = driver_.OutputExtension();
  // A choice on the legacy or update tab replaces even an output name the user typed, and its
  // confirmation with it. On the Mixit tab a typed name stays.
  switch (view_.CurrentTab()) {
    case SourceTab::Legacy:
      if (view_.LegacySelection().size() == 1)
        SetDerivedOutput(WithExtension(view_.EditorText(Editor::LegacyFile), ext));
      else
        DeriveOutputAgain();
      break;
    case SourceTab::Update:
      SetDerivedOutput(WithExtension(view_.EditorText(Editor::UpdateFile), ext));
      break;
    case SourceTab::Mixit:
      if (output_derived_) DeriveOutputAgain();
      break;
  }
}

// A name the window derived for one source never carries over to another:
// the next job would write into that database.
void MainForm::SourceEdited() {
  if (output_derived_) DeriveOutputAgain();
}

void MainForm::TabChanged() {
  if (output_derived_) DeriveOutputAgain();
}

void MainForm::OutputChosen() {
  // The filter chosen in the dialog decides the extension; when it yields none, the driver's is
  // used.
  const std::string ext =
      ExtensionForFilter(view_.FilterIndex(Editor::OutputFile)).value_or(driver_.OutputExtension());
  view_.SetEditorText(Editor::OutputFile, WithExtension(view_.EditorText(Editor::OutputFile), ext));
  // Marks the completed name as the user's, so later source edits and tab changes leave it alone.
  OutputEdited();
}

void MainForm::OutputEdited() {
  output_derived_ = false;
  output_confirmed_ = true;
}

Editor MainForm::SourceEditor() const {
  switch (view_.CurrentTab()) {
    case SourceTab::Legacy:
      return Editor::LegacyFile;
    case SourceTab::Mixit:
      return Editor::MixitFolder;
    case SourceTab::Update:
      return Editor::UpdateFile;
  }
  return Editor::UpdateFile;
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
  // Each source editor is copied whatever tab shows; the kind set above tells the driver which one
  // the job is for.
  request.legacy_file = view_.EditorText(Editor::LegacyFile);
  request.legacy_selection = view_.LegacySelection();
  request.mixit_folder = view_.EditorText(Editor::MixitFolder);
  request.update_file = view_.EditorText(Editor::UpdateFile);
  request.output_file = view_.EditorText(Editor::OutputFile);
  request.output_extension = ExtensionForFilter(view_.FilterIndex(Editor::OutputFile));
  return request;
}

void MainForm::RunJob() {
  // Messages are processed while a job runs, so a second start can arrive inside the first; it is
  // dropped here.
  if (job_running_) return;
  job_running_ = true;
  view_.SetControlsEnabled(false);
  JobRequest request = RequestFromEditors();
  // A host names its own files and expects them written, as it always has.
  request.ask_before_replacing = !output_confirmed_ && !host_.StartedByHost();
  // Taken before Run, which may fill in request.output_file: an empty name or a batch pattern here
  // means that the name shown afterwards is the job's own.
  const std::string named_output = request.output_file;
  const JobEnd end = driver_.Run(request);
  // Runs while job_running_ still holds, so neither a new job nor a close gets in while the report
  // shows.
  ShowJobReport();
  // A failed job's last step is no longer running.
  view_.SetCaption(kVersionCaption);
  view_.SetEditorText(Editor::OutputFile, request.output_file);
  // The name the job filled in is the window's, and is dropped with its source.
  if (named_output.empty() || IsBatchPattern(named_output)) output_derived_ = true;
  // A confirmed name holds for one job only.
  if (end != JobEnd::InputRefused) output_confirmed_ = false;
  // Enabled before the focus moves below, as a disabled control cannot take it.
  view_.SetControlsEnabled(true);
  if (end == JobEnd::InputRefused)
    view_.FocusEditor(driver_.Refused() == RefusedInput::Output ? Editor::OutputFile : SourceEditor());
  // Cleared before JobFinished and the closing calls below, since Closing refuses while it is set.
  job_running_ = false;
  view_.JobFinished(end);
  // A signal asked the program to end while the job's file went in place:
  // the job is done, and the program ends now that it has said so.
  if (base::InterruptKept()) {
    view_.EndRun(ExitCodeOf(end));
    return;
  }
  if (run_at_once_) {
    // Dropped first, so only the job that FirstShow asked for ends the run.
    run_at_once_ = false;
    view_.EndRun(ExitCodeOf(end));
    return;
  }
  // After any other end, such as a refused input, a host-started window stays open.
  const bool job_completed = end == JobEnd::Imported || end == JobEnd::AlreadyUpToDate;
  if (host_.StartedByHost() && job_completed) view_.CloseWindow();
}

bool MainForm::Closing() {
  // No close in the middle of a job: its files would be left half-written.
  if (job_running_) return false;
  // RunJob put the job's output name back in the editor, so the host gets that name unless it was
  // changed since. Without a host the call does nothing.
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

bool MainForm::OffersRepairedCopy(const std::filesystem::path& db_file, const std::filesystem::path& copy) {
  // Checked before any box is built: a host's run and an answerer that wants no repairs both count
  // as a refusal, as does any answer but Yes.
  if (StartedByHost() || !answerer_.OffersRepairs()) return false;
  const std::string text =
      base::WithNames(messages::kOfferRepairedCopy, {base::PathUtf8(db_file), base::PathUtf8(copy)});
  return answerer_.ShowMessage(MessageKind::Confirmation, kConfirmationCaption, text,
                               MessageButtons::YesNo) == DialogResult::Yes;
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
  // Shown before the step runs: a long step may not let the window repaint.
  view_.ProcessMessages();
}

void MainForm::ShowProgressBar(bool visible) { view_.ShowProgressBar(visible); }

void MainForm::SetProgress(int percent) { view_.SetProgress(percent); }

void MainForm::ShowImportReport(const std::filesystem::path& db_file, const targetdb::ImportReport& report) {
  // Kept until the job ends: a batch gets one report.
  imported_.push_back({db_file, report});
}

void MainForm::ShowImported(const std::vector<std::string>& db_files) {
  answerer_.ShowMessage(MessageKind::Information, kInformationCaption, ImportedText(db_files),
                        MessageButtons::Ok);
}

void MainForm::ShowJobReport() {
  // Emptied whether or not a report is shown, so the next job starts with no imports of this one.
  // The clear is needed because a moved-from vector has unspecified contents.
  std::vector<ImportedDatabase> imported = std::move(imported_);
  imported_.clear();
  const bool anything_to_tell = std::any_of(
      imported.begin(), imported.end(), [](const ImportedDatabase& db) { return db.report.HasFindings(); });
  // One import with findings is enough: of 3 imports with findings in 1, ShowReport still receives
  // all 3.
  if (anything_to_tell) answerer_.ShowReport(imported);
}

}  // namespace travesa::app
