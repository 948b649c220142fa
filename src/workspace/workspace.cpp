#include "workspace/workspace.h"

#include <system_error>

#include "archive/db_archive.h"
#include "platform/ui.h"
#include "platform/window_messages.h"
#include "targetdb/create_db.h"
#include "targetdb/upgrade_steps.h"
#include "workspace/busy_cursor.h"
#include "workspace/descriptor.h"
#include "workspace/process_state.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

constexpr char kErrorCaption[] = "Error";
constexpr char kConfirmationCaption[] = "Confirmación";
// A failed open closes the tables when it got past opening them, and removes
// its working folder when it got past reading the descriptor.
constexpr int kUndoCloseAbove = 60;
constexpr int kUndoRemoveAbove = 30;

}  // namespace

Dmqrw::Dmqrw(platform::Ui& ui, const fs::path& program_folder, platform::MainWindowMessages* main_window)
    : ui_(ui),
      main_window_(main_window),
      program_folder_(program_folder),
      work_root_(program_folder / "Plode"),
      private_dir_(program_folder / "Temp"),
      arc_(std::make_unique<archive::DbArchive>(ui)) {
  archive::ConfigureForDatabaseFiles(*arc_);
  arc_->OnError = [this](const std::exception& error, const archive::FileEntry& entry,
                         archive::ErrorAction& action) { ArcQRWError(error, entry, action); };
  std::error_code error;
  fs::create_directories(private_dir_, error);
}

Dmqrw::~Dmqrw() {
  try {
    CloseDatabaseFile();
  } catch (const std::exception&) {
    // Nothing can be reported while the workspace goes away.
  }
  DeleteTempTables(private_dir_);
}

void Dmqrw::CreateDatabaseFile(const fs::path& db_file) {
  const int errors_shown_before = archive_errors_shown_;
  fs::path folder;
  try {
    CurrentDbFile = db_file;
    folder = AllocWorkFolder(db_file);
    targetdb::CreateTables(folder);
    WriteNewDescriptor(folder, db_file, SisOpc, ProcessLocale());
    BackupDatabaseFile(db_file);
    PackDatabase(folder, db_file);
    RemoveWorkFolder(folder);
    stage_ = stage::kNone;
  } catch (const std::exception& error) {
    AbandonPack(db_file);
    RemoveWorkFolder(folder);
    throw NotWritten(error, errors_shown_before);
  }
}

bool Dmqrw::OpenDatabaseFile(const fs::path& db_file) {
  fs::path folder;
  try {
    folder = ExtractDatabase(db_file);
    const targetdb::DbDescriptor info = ReadDescriptor(folder);
    CheckDescriptor(info);
    // The new file has passed its tests: only now the previous one goes.
    CloseDatabaseFile();
    CurrentWorkFolder = folder;
    CurrentDbFile = db_file;
    CurrentInfo = info;
    database_open_ = true;
    OpenDatabaseFolder(folder);
    ApplyPendingUpgrades();
    stage_ = stage::kNone;
    return true;
  } catch (const archive::EAbort&) {
    // The user has seen the archive's error already.
    UndoOpen(folder);
  } catch (const std::exception& error) {
    ui_.ShowMessage(platform::MessageKind::Error, kErrorCaption, error.what(), platform::MessageButtons::Ok);
    UndoOpen(folder);
  }
  return false;
}

void Dmqrw::UndoOpen(const fs::path& folder) {
  try {
    if (stage_ > kUndoCloseAbove) CloseDatabase();
    if (stage_ > kUndoRemoveAbove) {
      RemoveWorkFolder(folder);
      database_open_ = false;
    }
  } catch (const std::exception&) {
    // The open's error box has been shown; a second one would only confuse.
  }
}

void Dmqrw::SaveDatabaseFile() {
  BusyCursor busy(ui_, busy_depth_);
  const int errors_shown_before = archive_errors_shown_;
  try {
    stage_ = stage::kSavingTables;
    FlushDatasets();
    stage_ = stage::kSavingDescriptor;
    WriteDescriptor(CurrentWorkFolder, CurrentInfo, SisOpc, ProcessLocale());
    stage_ = stage::kSavingPack;
    BackupDatabaseFile(CurrentDbFile);
    PackDatabase(CurrentWorkFolder, CurrentDbFile);
    DbModified = false;
  } catch (const std::exception& error) {
    AbandonPack(CurrentDbFile);
    throw NotWritten(error, errors_shown_before);
  }
}

void Dmqrw::AbandonPack(const fs::path& db_file) {
  const bool packing = stage_ == stage::kPackOpening || stage_ == stage::kPackAdding;
  try {
    arc_->Close();
  } catch (const std::exception&) {
    // The file is incomplete either way.
  }
  // The previous file stays as its ".bkp"; a half-written file under the
  // database's name must not pass for the database.
  std::error_code error;
  if (packing) fs::remove(db_file, error);
}

DatabaseFileNotWritten Dmqrw::NotWritten(const std::exception& error, int errors_shown_before) const {
  const bool shown = archive_errors_shown_ > errors_shown_before || dynamic_cast<const archive::EAbort*>(&error);
  return DatabaseFileNotWritten(error.what(), shown);
}

void Dmqrw::CloseDatabaseFile() {
  stage_ = stage::kClosing;
  PostToMainWindow(kMsgClosing, 0);
  AskSave();
  CloseDatabase();
  if (database_open_) RemoveWorkFolder(CurrentWorkFolder);
  database_open_ = false;
  stage_ = stage::kNone;
}

targetdb::DbDescriptor Dmqrw::ReadDescriptor(const fs::path& folder) {
  stage_ = stage::kReadingDescriptor;
  return ReadDescriptorFile(folder, ProcessLocale());
}

void Dmqrw::CheckDescriptor(const targetdb::DbDescriptor& info) {
  if (CheckVersion && info.Ver != targetdb::kVerCurrent) {
    opened_layout_ = info.Ver;
    if (!targetdb::IsKnownLayout(info.Ver)) {
      stage_ = stage::kVersionRefused;
      throw Error(kVersionNotRecognised);
    }
  }
  if (AccessRefused(info, SisOpc)) {
    stage_ = stage::kAccessRefused;
    throw Error(kNotAuthorised);
  }
}

void Dmqrw::OpenDatabaseFolder(const fs::path& folder) {
  stage_ = stage::kOpeningTables;
  db().Open(folder, SisOpc.OpenReadOnly);
  PostToMainWindow(kMsgOpened, 0);
  PostToMainWindow(kMsgOpenedRefresh, -1);
  DbModified = false;
  stage_ = stage::kNone;
}

void Dmqrw::ApplyPendingUpgrades() {
  targetdb::ApplyStepsOnOpen(CurrentWorkFolder, opened_layout_);
  CurrentInfo.Ver = targetdb::kVerCurrent;
}

void Dmqrw::AskSave() {
  if (!db().Connected() || !DbModified) return;
  const bool save = ui_.ShowMessage(platform::MessageKind::Confirmation, kConfirmationCaption, kAskSaveText,
                                    platform::MessageButtons::YesNo) == platform::DialogResult::Yes;
  DbModified = false;
  if (save) SaveDatabaseFile();
}

void Dmqrw::CloseDatabase() {
  db().Close();
  ui_.ProcessMessages();
  DbModified = false;
}

void Dmqrw::FlushDatasets() {
  PostToMainWindow(kMsgSaving, 0);
  ui_.ProcessMessages();
  db().StartTransaction();
  try {
    for (paradox::Table* table : db().OpenTables()) table->Flush();
    db().Commit();
  } catch (...) {
    db().Rollback();
    throw;
  }
}

void Dmqrw::ArcQRWError(const std::exception& error, const archive::FileEntry& /*entry*/,
                        archive::ErrorAction& /*action*/) {
  ++archive_errors_shown_;
  // The answer is not used: the archive's own error action decides.
  ui_.ShowMessage(platform::MessageKind::Error, kErrorCaption, error.what(), platform::MessageButtons::YesNo);
}

void Dmqrw::PostToMainWindow(int code, std::intptr_t lparam) {
  if (main_window_ != nullptr) main_window_->Post(platform::WM_IMPORTER, static_cast<std::uintptr_t>(code), lparam);
}

}  // namespace travesa::workspace
