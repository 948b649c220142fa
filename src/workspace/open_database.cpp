#include "workspace/open_database.h"

#include "archive/archive.h"
#include "workspace/descriptor.h"
#include "workspace/errors.h"
#include "workspace/packing.h"

namespace travesa::workspace {
namespace fs = std::filesystem;

OpenDatabase::OpenDatabase(JobContext& context, fs::path db_file, fs::path work_folder,
                           targetdb::DbDescriptor descriptor, paradox::Database* tables)
    : context_(context),
      file_(std::move(db_file)),
      work_folder_(std::move(work_folder)),
      descriptor_(std::move(descriptor)),
      own_tables_(tables == nullptr ? std::make_unique<paradox::Database>() : nullptr),
      tables_(tables == nullptr ? own_tables_.get() : tables) {
  try {
    tables_->Open(work_folder_, context_.Settings().read_only);
    context_.Post(kMsgOpened, 0);
    context_.Post(kMsgOpenedRefresh, -1);
  } catch (...) {
    CloseIgnoringErrors();
    throw;
  }
}

OpenDatabase::~OpenDatabase() { CloseIgnoringErrors(); }

void OpenDatabase::CloseIgnoringErrors() {
  try {
    Close();
  } catch (const std::exception&) {
    // Nothing can be reported while the database goes away.
  }
}

void OpenDatabase::Save() {
  JobContext::BusyWhileWriting busy(context_);
  try {
    FlushTables();
    WriteDescriptor(work_folder_, descriptor_, context_.Settings(), context_.Locale());
    context_.BackupDatabaseFile(file_);
    PackDatabaseFolder(work_folder_, file_, context_.ArchiveCallbacks());
    context_.LetWindowRepaint();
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
  context_.Post(kMsgClosing, 0);
  tables_->Close();
  context_.LetWindowRepaint();
  modified_ = false;
  open_ = false;
  context_.Folders().Remove(work_folder_);
}

void OpenDatabase::FlushTables() {
  context_.Post(kMsgSaving, 0);
  context_.LetWindowRepaint();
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
