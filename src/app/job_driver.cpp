#include "app/job_driver.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/archive_threads.h"
#include "app/database_doctor.h"
#include "app/db_file_names.h"
#include "app/doctor_messages.h"
#include "app/job_outputs.h"
#include "app/messages.h"
#include "app/source_kinds.h"
#include "archive/archive.h"
#include "base/interrupt_cleanup.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "legacy/legacy.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

constexpr char kAskSaveText[] = "¿Desea guardar la base de datos actual?";

// The progress bar shows while the steps after the open run, and hides
// however they end.
class ProgressBarShown {
 public:
  explicit ProgressBarShown(JobUi& ui) : ui_(ui) { ui_.ShowProgressBar(true); }
  ~ProgressBarShown() { ui_.ShowProgressBar(false); }
  ProgressBarShown(const ProgressBarShown&) = delete;
  ProgressBarShown& operator=(const ProgressBarShown&) = delete;

 private:
  JobUi& ui_;
};

// A name typed relative to the current folder, made absolute: the
// workspace moves between folders and derives folders from these names.
std::string Absolute(const std::string& name) {
  return name.empty() ? name : base::PathUtf8(fs::absolute(base::Utf8Path(name)));
}

void MakeNamesAbsolute(JobRequest& request) {
  request.legacy_file = Absolute(request.legacy_file);
  for (auto& source : request.legacy_selection) source = Absolute(source);
  request.mixit_folder = Absolute(request.mixit_folder);
  request.update_file = Absolute(request.update_file);
  request.output_file = Absolute(request.output_file);
}

bool FileExists(const std::string& name) {
  return !name.empty() && fs::is_regular_file(base::Utf8Path(name));
}
// What an input test says is needed, and the name typed instead on every
// tab, so that a slip in it can be seen: "Se necesita …: name".
std::string NeedText(std::string need, const std::string& typed) {
  if (typed.empty()) return need;
  if (need.ends_with('.')) need.pop_back();
  return need + ": " + typed;
}

std::vector<std::string> WrittenFiles(const std::vector<JobOutput>& outputs) {
  std::vector<std::string> files;
  for (const auto& output : outputs) files.push_back(output.db_file);
  return files;
}

bool FolderExists(const std::string& name) { return !name.empty() && fs::is_directory(base::Utf8Path(name)); }

// A batch stops at its first failure: the user learns where, which
// databases were written before it and which sources were not imported.
std::string BatchOutcome(const std::vector<JobOutput>& outputs,
                         const std::vector<std::string>& written_files) {
  std::string imported;
  std::string not_imported;
  const JobOutput* stopped_at = nullptr;
  for (const JobOutput& output : outputs) {
    const bool written =
        std::find(written_files.begin(), written_files.end(), output.db_file) != written_files.end();
    std::string& list = written ? imported : not_imported;
    list += (list.empty() ? "" : ", ") + (written ? output.db_file : output.source);
    if (!written && stopped_at == nullptr) stopped_at = &output;
  }
  std::string text = base::WithName(kBatchStopped, stopped_at != nullptr ? stopped_at->source : "");
  text += '\n' + base::WithName(kBatchImported, imported.empty() ? kBatchNone : imported);
  text += '\n' + base::WithName(kBatchNotImported, not_imported);
  return text;
}

// A legacy file salvaged when the job asks for it; any other source read
// whole, as its kind reads it.
legacy::SalvagedSource ReadSource(const SourceKind& kind, const std::string& source, bool salvage) {
  if (salvage) return legacy::SalvageYaqFile(base::Utf8Path(source));
  return {kind.read(base::Utf8Path(source)), std::nullopt};
}

// Where the reading of a salvaged source stopped, and what came across.
std::string ReadingStoppedText(const std::string& source, const legacy::ReadStop& stop,
                               const legacy::SourceModel& model) {
  return base::WithNames(messages::kReadingStopped,
                         {source, std::to_string(stop.offset), stop.record, stop.message,
                          std::to_string(model.Nutrientes.size()), std::to_string(model.Insumos.size()),
                          std::to_string(model.Categorias.size())});
}

}  // namespace

void CloseAskingToSave(workspace::OpenDatabase& database, app::Ui& ui) {
  if (database.IsOpen() && database.Tables().Connected() && database.Modified()) {
    const bool save = ui.ShowMessage(MessageKind::Confirmation, kConfirmationCaption, kAskSaveText,
                                     MessageButtons::YesNo) == app::DialogResult::Yes;
    database.SetModified(false);
    if (save) database.Save();
  }
  database.Close();
}

JobDriver::JobDriver(targetdb::Importer& importer, JobUi& ui, fs::path program_folder,
                     platform::UserLocale locale, workspace::MoveToTrash move_to_trash,
                     platform::MainWindowMessages* main_window)
    : importer_(importer),
      ui_(ui),
      program_folder_(std::move(program_folder)),
      locale_(std::move(locale)),
      move_to_trash_(std::move(move_to_trash)),
      archive_threads_(ArchiveThreadsSetting()),
      extension_(kQuorelExtension) {
  if (main_window != nullptr) window_posts_.emplace(*main_window);
}

JobDriver::~JobDriver() = default;

void JobDriver::ShowError(const std::string& text) {
  ui_.ShowMessage(MessageKind::Error, kErrorCaption, text, MessageButtons::Ok);
}

JobEnd JobDriver::Run(JobRequest& request) {
  result_code_ = kResultDone;
  refused_ = RefusedInput::None;
  if (request.output_extension) extension_ = *request.output_extension;
  MakeNamesAbsolute(request);
  if (!InputAccepted(request)) {
    refused_ = RefusedInput::Source;
    return JobEnd::InputRefused;
  }
  const std::vector<JobOutput> outputs = PlannedOutputs(request, extension_);
  if (const auto refusal = OutputRefusal(request.kind, outputs)) {
    ShowError(*refusal);
    refused_ = RefusedInput::Output;
    return JobEnd::InputRefused;
  }
  if (request.ask_before_replacing && !ReplacingConfirmed(ReplacedFiles(request.kind, outputs))) {
    refused_ = RefusedInput::Output;
    return JobEnd::InputRefused;
  }
  // The caller learns the name a single output was given.
  if (outputs.size() == 1) request.output_file = outputs.front().db_file;

  failed_files_ = std::make_unique<FailedFileQuestion>(ui_, ErrorBox::kWhenNotAsked);
  workspace::WorkspaceNotices notices;
  notices.archive = failed_files_->Callbacks([this](int percent) {
    ui_.SetProgress(percent);
    ui_.ProcessMessages();
  });
  notices.archive.threads = archive_threads_;
  notices.let_window_repaint = [this] { ui_.ProcessMessages(); };
  notices.show_busy = [this](bool busy) { ui_.SetBusyCursor(busy); };
  notices.reporter = window_posts_ ? &*window_posts_ : nullptr;
  notices.move_to_trash = move_to_trash_;
  notices.tell = [this](const std::string& text) {
    ui_.ShowMessage(MessageKind::Information, kInformationCaption, text, MessageButtons::Ok);
  };
  workspace_ =
      std::make_unique<workspace::Workspace>(program_folder_, workspace::OwnerSettings{}, locale_, notices);
  salvage_ = request.salvage && request.kind == JobKind::ImportLegacy;
  bool failed = true;
  written_.clear();
  try {
    for (const auto& output : outputs) {
      if (request.kind == JobKind::UpdateDatabase)
        UpdateDatabaseFile(output.source, output.db_file);
      else
        ImportOne(request.kind, output.source, output.db_file);
      // A signal came as the file went in place: the job is done there.
      if (base::InterruptKept()) break;
    }
    failed = false;
  } catch (const std::exception& error) {
    ReportFailure(error, outputs.size() > 1 ? BatchOutcome(outputs, written_) : std::string());
  }
  // A failed job keeps its last caption and shows no result box; one that
  // wrote a database without entries of the file it read says so first.
  if (!failed) {
    const std::string left_out = failed_files_->LeftOutText();
    if (result_code_ != kResultUpToDate && !left_out.empty())
      ui_.ShowMessage(MessageKind::Warning, kWarningCaption, left_out, MessageButtons::Ok);
    if (result_code_ == kResultUpToDate)
      ShowError(kAlreadyUpToDate);
    else
      ui_.ShowImported(WrittenFiles(outputs));
    ui_.SetCaption(kVersionCaption);
  }
  if (failed) CloseAfterFailure();
  if (failed && request.kind == JobKind::UpdateDatabase) OfferRepairedCopy(request.update_file);
  last_remove_ok_ = workspace_->Folders().LastRemoveOk();
  database_.reset();
  workspace_.reset();
  failed_files_.reset();
  if (failed) return JobEnd::Failed;
  return result_code_ == kResultUpToDate ? JobEnd::AlreadyUpToDate : JobEnd::Imported;
}

// Each error is shown once: the user has already seen a file the archive
// gave up on (and the file that was then not written), so those end the
// job without another box, unless a batch's outcome is still to be told.
void JobDriver::ReportFailure(const std::exception& error, const std::string& batch_outcome) {
  const bool seen = dynamic_cast<const archive::Aborted*>(&error) != nullptr ||
                    (dynamic_cast<const workspace::DatabaseFileNotWritten*>(&error) != nullptr &&
                     failed_files_->FailedFiles() > failed_before_write_);
  if (seen) {
    if (!batch_outcome.empty()) ShowError(batch_outcome);
    return;
  }
  ShowError(batch_outcome.empty() ? std::string(error.what()) : error.what() + ("\n\n" + batch_outcome));
}

// A failed job may leave its database open: closing it here removes the
// working folder while its outcome can still reach the host.
void JobDriver::CloseAfterFailure() {
  if (!database_) return;
  try {
    CloseDatabase();
  } catch (const std::exception&) {
    // Releasing the database tries once more.
  }
}

bool JobDriver::ReplacingConfirmed(const std::vector<std::string>& replaced) {
  for (const auto& file : replaced)
    if (ui_.ShowMessage(MessageKind::Confirmation, kConfirmationCaption, base::WithName(kAskReplace, file),
                        MessageButtons::YesNo) != DialogResult::Yes)
      return false;
  return true;
}

bool JobDriver::InputAccepted(const JobRequest& request) {
  switch (request.kind) {
    case JobKind::ImportLegacy: {
      // Every chosen file is tested, not only the first, so a batch does
      // not stop half-way on a file that went missing.
      std::vector<std::string> named = request.legacy_selection;
      if (named.empty()) named.push_back(request.legacy_file);
      for (const auto& source : named) {
        if (FileExists(source)) continue;
        ShowError(NeedText(kNeedYaqFile, source));
        return false;
      }
      return true;
    }
    case JobKind::ImportMixit:
      if (FolderExists(request.mixit_folder)) return true;
      ShowError(NeedText(kNeedMixitFolder, request.mixit_folder));
      return false;
    case JobKind::UpdateDatabase:
      if (FileExists(request.update_file)) return true;
      ShowError(NeedText(kNeedDbFile + extension_, request.update_file));
      return false;
  }
  return false;
}

void JobDriver::ImportOne(JobKind kind, const std::string& source, const std::string& db_file) {
  const fs::path db_path = base::Utf8Path(db_file);
  workspace::JobFileLocks locks;
  locks.TakeForWriting(db_path);
  ui_.SetCaption(kCaptionCreating + extension_ + "...");
  database_named_ = true;
  // The new database is built in its working folder; the file of that name
  // changes only when the imported database is saved.
  database_ = workspace_->CreateDatabase(db_path);
  targetdb::ImportResult imported;
  {
    ProgressBarShown progress_bar(ui_);
    ui_.SetCaption(kCaptionImporting);
    imported = Import(kind, source);
    database_->TakeImportSummary(imported.summary);
    ui_.SetCaption(kCaptionSaving);
    StartWrite();
    database_->Save();
    written_.push_back(db_file);
    CloseDatabase();
  }
  ui_.ShowImportReport(db_path, imported.report);
}

targetdb::ImportResult JobDriver::Import(JobKind kind, const std::string& source) {
  const SourceKind& source_kind = SourceKindOf(kind);
  const legacy::SalvagedSource read = ReadSource(source_kind, source, salvage_);
  const legacy::SourceModel& model = read.model;
  if (source_kind.holds_no_data != nullptr && source_kind.holds_no_data(model))
    throw std::runtime_error(base::WithName(source_kind.no_data_text, source));
  // The import's comment carries today's date as the user writes dates.
  // The bar shows the rows written of the rows to write, and the window
  // repaints between the source's items.
  int shown = -1;
  try {
    targetdb::ImportResult imported = importer_.Import(
        database_->Tables(), model, locale_.Today(), [&](std::size_t written, std::size_t to_write) {
          const int percent =
              to_write == 0 ? 100 : static_cast<int>(std::min<std::size_t>(written * 100 / to_write, 100));
          if (percent != shown) ui_.SetProgress(shown = percent);
          ui_.ProcessMessages();
        });
    if (read.stop) imported.report.reading_stopped = ReadingStoppedText(source, *read.stop, model);
    return imported;
  } catch (const paradox::TableFull& full) {
    // Refused before any row was written; the user learns which source is too big.
    throw std::runtime_error(base::WithNames(kInSource, {source, full.what()}));
  } catch (const targetdb::ImportError& refused) {
    // A source the import cannot take ("El archivo no contiene categorías"), named.
    throw std::runtime_error(base::WithNames(kInSource, {source, refused.what()}));
  }
}

void JobDriver::UpdateDatabaseFile(const std::string& db_file, const std::string& output_file) {
  workspace::JobFileLocks locks;
  locks.Take(base::Utf8Path(db_file));
  locks.TakeForWriting(base::Utf8Path(output_file));
  ui_.SetCaption(kCaptionCreating + extension_ + "...");
  // The bar shows from the check on, once the database is open.
  std::optional<ProgressBarShown> progress_bar;
  workspace::UpdatedDatabase updated =
      workspace_->Update(base::Utf8Path(db_file), [&](workspace::UpdateStage stage) {
        if (stage == workspace::UpdateStage::kChecking) {
          database_named_ = true;
          progress_bar.emplace(ui_);
          ui_.SetCaption(kCaptionChecking);
        } else {
          ui_.SetCaption(kCaptionUpdating);
        }
      });
  database_ = std::move(updated.database);
  if (updated.was_current) {
    result_code_ = kResultUpToDate;
    CloseDatabase();
    return;
  }
  ui_.SetCaption(kCaptionSaving);
  // The updated database goes to the output name; the file read stays as
  // it was unless the two names are the same.
  StartWrite();
  database_->SaveAs(base::Utf8Path(output_file));
  written_.push_back(output_file);
  CloseDatabase();
  ui_.ShowDatabaseWritten(base::Utf8Path(output_file));
}

void JobDriver::OfferRepairedCopy(const std::string& db_file) {
  const fs::path file = base::Utf8Path(db_file);
  const fs::path copy =
      file.parent_path() / base::Utf8Path(base::PathUtf8(file.stem()) + messages::kRepairedCopySuffix);
  std::error_code error;
  if (fs::exists(fs::symlink_status(copy, error))) return;  // never over an existing file
  try {
    // Offered only for a file whose damage the repair can work on: not
    // for a sound one that failed for another reason, nor for one that is
    // no database at all.
    const DoctorCheck check = CheckDatabaseFile(file, locale_);
    const bool no_archive = std::any_of(check.findings.begin(), check.findings.end(),
                                        [](const DoctorFinding& f) { return f.kind == "no-archive"; });
    if (check.Sound() || no_archive) return;
  } catch (const std::exception&) {
    return;  // unreadable: nothing to repair from
  }
  if (!ui_.OffersRepairedCopy(file, copy)) return;
  try {
    const DoctorRepair repair = RepairDatabaseFile(file, copy, {}, locale_);
    std::string report;
    for (const auto& line : repair.report) report += (report.empty() ? "" : "\n") + line;
    ui_.ShowMessage(repair.lost ? MessageKind::Warning : MessageKind::Information,
                    repair.lost ? kWarningCaption : kInformationCaption, report, MessageButtons::Ok);
  } catch (const std::exception& failure) {
    ShowError(failure.what());
  }
}

void JobDriver::StartWrite() { failed_before_write_ = failed_files_->FailedFiles(); }

void JobDriver::CloseDatabase() {
  CloseAskingToSave(*database_, ui_);
  database_.reset();
}

}  // namespace travesa::app
