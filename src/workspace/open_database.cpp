#include "workspace/open_database.h"

#include "archive/archive.h"
#include "workspace/workspace.h"

namespace travesa::workspace {
namespace fs = std::filesystem;

OpenDatabase::OpenDatabase(Workspace& workspace, fs::path db_file, fs::path work_folder,
                           targetdb::DbDescriptor descriptor, paradox::Database* tables)
    : workspace_(workspace),
      file_(std::move(db_file)),
      work_folder_(std::move(work_folder)),
      descriptor_(std::move(descriptor)),
      own_tables_(tables == nullptr ? std::make_unique<paradox::Database>() : nullptr),
      tables_(tables == nullptr ? own_tables_.get() : tables) {}

OpenDatabase::~OpenDatabase() {
  try {
    Close();
  } catch (const std::exception&) {
    // Nothing can be reported while the database goes away.
  }
}

void OpenDatabase::OpenTables(bool read_only) {
  tables_->Open(work_folder_, read_only);
  workspace_.Post(kMsgOpened, 0);
  workspace_.Post(kMsgOpenedRefresh, -1);
}

void OpenDatabase::Save() {
  Workspace::BusyWhileWriting busy(workspace_);
  try {
    FlushTables();
    WriteDescriptor(work_folder_, descriptor_, workspace_.settings_, workspace_.locale_);
    workspace_.BackupDatabaseFile(file_);
    PackDatabaseFolder(work_folder_, file_, workspace_.notices_.archive);
    workspace_.LetWindowRepaint();
    modified_ = false;
  } catch (const archive::Aborted&) {
    throw;
  } catch (const std::exception& error) {
    throw DatabaseFileNotWritten(error.what());
  }
}

void OpenDatabase::SaveAs(const fs::path& db_file) {
  file_ = db_file;
  Save();
}

void OpenDatabase::Close() {
  if (!open_) return;
  workspace_.Post(kMsgClosing, 0);
  tables_->Close();
  workspace_.LetWindowRepaint();
  modified_ = false;
  open_ = false;
  workspace_.Folders().Remove(work_folder_);
}

void OpenDatabase::FlushTables() {
  workspace_.Post(kMsgSaving, 0);
  workspace_.LetWindowRepaint();
  tables_->StartTransaction();
  try {
    for (paradox::Table* table : tables_->OpenTables()) table->Flush();
    tables_->Commit();
  } catch (...) {
    tables_->Rollback();
    throw;
  }
}

}  // namespace travesa::workspace
