#include "app/job_driver.h"

#include <exception>
#include <filesystem>

#include "app/db_file_names.h"
#include "app/job_texts.h"
#include "archive/db_archive.h"
#include "targetdb/upgrade_steps.h"
#include "workspace/descriptor.h"
#include "workspace/process_state.h"
#include "workspace/workspace.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;
using platform::MessageButtons;
using platform::MessageKind;

// A step ended the job after its own message box; nothing more to show.
struct JobStopped {};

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

std::string Cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// A name typed relative to the current folder, made absolute: the
// workspace moves between folders and derives folders from these names.
std::string Absolute(const std::string& name) {
  return name.empty() ? name : fs::absolute(fs::path(name)).string();
}

void MakeNamesAbsolute(JobRequest& request) {
  request.legacy_file = Absolute(request.legacy_file);
  for (auto& source : request.legacy_selection) source = Absolute(source);
  request.mixit_folder = Absolute(request.mixit_folder);
  request.update_file = Absolute(request.update_file);
  request.output_file = Absolute(request.output_file);
}

bool FileExists(const std::string& name) { return !name.empty() && fs::is_regular_file(name); }
bool FolderExists(const std::string& name) { return !name.empty() && fs::is_directory(name); }

}  // namespace

JobDriver::JobDriver(targetdb::DmYaq& dm_yaq, JobUi& ui, fs::path program_folder,
                     platform::MainWindowMessages* main_window)
    : dm_yaq_(dm_yaq), ui_(ui), program_folder_(std::move(program_folder)), main_window_(main_window) {
  // The import's comment carries today's date as the user writes dates.
  dm_yaq_.TodayText = [] { return workspace::ProcessLocale().Today(); };
}

JobDriver::~JobDriver() = default;

bool JobDriver::WorkFolderLeft() const {
  if (workspace::CurrentDbFile.empty()) return false;
  return dmqrw_ ? !dmqrw_->LastRemoveOk() : !last_remove_ok_;
}

const std::string& JobDriver::Ext() const { return DbExtension(ext_index_); }

void JobDriver::ShowError(const std::string& text) {
  ui_.ShowMessage(MessageKind::Error, kErrorCaption, text, MessageButtons::Ok);
}

JobEnd JobDriver::Run(JobRequest& request) {
  dmqrw_.reset();
  result_code_ = kResultDone;
  ext_index_ = ExtIndexForFilter(request.output_filter_index, ext_index_);
  MakeNamesAbsolute(request);
  if (!InputAccepted(request)) return JobEnd::InputRefused;

  dmqrw_ = std::make_unique<workspace::Dmqrw>(ui_, program_folder_, main_window_);
  dmqrw_->ArcQRW().OnFileProgress = [this](int percent) {
    ui_.SetProgress(percent);
    ui_.ProcessMessages();
  };
  bool failed = true;
  try {
    switch (request.kind) {
      case JobKind::ImportLegacy:
        dm_yaq_.MixitSource = false;
        ImportLegacyFiles(request);
        break;
      case JobKind::ImportMixit:
        dm_yaq_.MixitSource = true;
        ImportMixitFolder(request);
        break;
      case JobKind::UpdateDatabase:
        UpdateDatabaseFile(request);
        break;
    }
    failed = false;
  } catch (const JobStopped&) {
  } catch (const workspace::DatabaseFileNotWritten& e) {
    if (!e.already_shown()) ShowError(e.what());
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  // A failed job keeps its last caption and shows no result box.
  if (!failed) {
    if (result_code_ == kResultUpToDate)
      ShowError(kAlreadyUpToDate);
    else
      ui_.ShowMessage(MessageKind::Information, kInformationCaption, kImported, MessageButtons::Ok);
    ui_.SetCaption(kVersionCaption);
  }
  if (failed) CloseAfterFailure();
  last_remove_ok_ = dmqrw_->LastRemoveOk();
  dmqrw_.reset();
  if (failed) return JobEnd::Failed;
  return result_code_ == kResultUpToDate ? JobEnd::AlreadyUpToDate : JobEnd::Imported;
}

// A failed job may leave its database open: closing it here removes the
// working folder while its outcome can still reach the host.
void JobDriver::CloseAfterFailure() {
  try {
    dmqrw_->CloseDatabaseFile();
  } catch (const std::exception&) {
    // The workspace's release tries once more.
  }
}

bool JobDriver::InputAccepted(const JobRequest& request) {
  switch (request.kind) {
    case JobKind::ImportLegacy: {
      // Every chosen file is tested, not only the editor's, so a batch does
      // not stop half-way on a file that went missing.
      bool all_exist = FileExists(request.legacy_file) || !request.legacy_selection.empty();
      for (const auto& source : request.legacy_selection) all_exist = all_exist && FileExists(source);
      if (!all_exist) ShowError(kNeedYaqFile);
      return all_exist;
    }
    case JobKind::ImportMixit:
      if (FolderExists(request.mixit_folder)) return true;
      ShowError(kNeedMixitFolder);
      return false;
    case JobKind::UpdateDatabase:
      if (FileExists(request.update_file)) return true;
      ShowError(kNeedDbFile + Ext());
      return false;
  }
  return false;
}

void JobDriver::ImportLegacyFiles(JobRequest& request) {
  if (request.output_file.empty()) request.output_file = ChangeFileExt(request.legacy_file, Ext());
  const auto& selection = request.legacy_selection;
  if (selection.empty()) {
    ImportOne(request.legacy_file, request.output_file);
    return;
  }
  const bool batch = selection.size() > 1;
  for (auto i = selection.size(); i-- > 0;) {
    const std::string& source = selection[i];
    ImportOne(source, batch ? BatchDbFile(request.output_file, source, ext_index_) : request.output_file);
  }
}

void JobDriver::ImportMixitFolder(JobRequest& request) {
  if (request.output_file.empty()) request.output_file = ChangeFileExt(request.mixit_folder, Ext());
  ImportOne(request.mixit_folder, request.output_file);
}

void JobDriver::ImportOne(const std::string& source, const std::string& db_file) {
  workspace::Dmqrw& ws = *dmqrw_;
  ws.UseDatabase(dm_yaq_.DBQuorel());
  ui_.SetCaption(kCaptionCreating + Ext() + "...");
  ws.CreateDatabaseFile(db_file);
  if (!ws.OpenDatabaseFile(db_file)) throw JobStopped{};
  targetdb::ImportReport report;
  {
    ProgressBarShown progress_bar(ui_);
    ui_.SetCaption(kCaptionImporting);
    report = dm_yaq_.ImportSource(source);
    ui_.SetCaption(kCaptionSaving);
    CopyImportInfo();
    ws.SaveDatabaseFile();
    workspace::DbModified = false;
    ws.CloseDatabaseFile();
  }
  ui_.ShowImportReport(db_file, report);
}

void JobDriver::CopyImportInfo() {
  using targetdb::DbDescriptor;
  auto& info = workspace::CurrentInfo;
  const auto& summary = dm_yaq_.Info;
  info.Precio = summary.Precio;
  info.MS = summary.MS;
  info.Categoria = summary.Categoria;
  info.Autor = Cut(info.Autor + summary.Autor, DbDescriptor::kMaxTextLength);
  info.Comentario = Cut(summary.Comentario, DbDescriptor::kMaxTextLength);
}

void JobDriver::UpdateDatabaseFile(JobRequest& request) {
  workspace::Dmqrw& ws = *dmqrw_;
  struct VersionTestRestored {
    workspace::Dmqrw& ws;
    ~VersionTestRestored() { ws.CheckVersion = true; }
  } version_test_restored{ws};

  // The output editor's rule when it was left empty.
  if (request.output_file.empty()) request.output_file = ChangeFileExt(request.update_file, Ext());
  ui_.SetCaption(kCaptionCreating + Ext() + "...");
  ws.CheckVersion = false;
  if (!ws.OpenDatabaseFile(request.update_file)) throw JobStopped{};
  ProgressBarShown progress_bar(ui_);
  ui_.SetCaption(kCaptionChecking);
  const fs::path folder = workspace::CurrentWorkFolder;
  if (workspace::CurrentInfo.Ver == targetdb::kVerCurrent && targetdb::EveryStepApplied(folder)) {
    result_code_ = kResultUpToDate;
    ws.CloseDatabaseFile();
    return;
  }
  ui_.SetCaption(kCaptionUpdating);
  targetdb::ApplyEveryStep(folder);
  ui_.SetCaption(kCaptionSaving);
  workspace::CurrentInfo.Ver = targetdb::kVerCurrent;
  // The updated database goes to the output name; the file read stays as
  // it was unless the two names are the same.
  workspace::CurrentDbFile = request.output_file;
  ws.SaveDatabaseFile();
  ws.CloseDatabaseFile();
}

}  // namespace travesa::app
