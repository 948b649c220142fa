// Moving a database between its file and a working folder: unpacking,
// backing up the previous file and packing.
#include <memory>
#include <string>
#include <system_error>

#include "archive/archive.h"
#include "platform/recycle_bin.h"
#include "platform/ui.h"
#include "workspace/busy_cursor.h"
#include "workspace/workspace.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// The archive's "Error al escribir %s" for file.
std::string WriteErrorText(const fs::path& file) {
  return archive::messages::WithName(archive::messages::kFileWriteError, file.string());
}

}  // namespace

fs::path Dmqrw::ExtractDatabase(const fs::path& db_file) {
  fs::path folder;
  try {
    stage_ = stage::kExtractNameSet;
    folder = AllocWorkFolder(db_file);
    stage_ = stage::kExtractOpening;
    std::unique_ptr<archive::DatabaseFile> file;
    try {
      file = std::make_unique<archive::DatabaseFile>(db_file.string(), ArchiveCallbacks());
    } catch (const std::exception&) {
      // An unreadable file counts as empty below.
    }
    if (!file || file->IsEmpty()) throw Error(kNoSuchFile + db_file.string());
    stage_ = stage::kExtracting;
    file->UnpackInto(folder.string());
    ui_.ProcessMessages();
    stage_ = stage::kNone;
    file.reset();
    ui_.ProcessMessages();
    return folder;
  } catch (...) {
    RemoveWorkFolder(folder);
    throw;
  }
}

void Dmqrw::PackDatabase(const fs::path& folder, const fs::path& db_file) {
  BusyCursor busy(ui_, busy_depth_);
  // Packing replaces a file still there (its backup failed), so that file
  // is left alone instead.
  std::error_code error;
  if (fs::exists(db_file, error)) throw Error(WriteErrorText(db_file));
  stage_ = stage::kPackOpening;
  if (!archive::DatabaseFile::Pack(folder.string(), db_file.string(), ArchiveCallbacks())) {
    throw Error(WriteErrorText(db_file));
  }
  ui_.ProcessMessages();
  stage_ = stage::kNone;
}

void Dmqrw::BackupDatabaseFile(const fs::path& db_file) {
  fs::path backup = db_file;
  backup.replace_extension(".bkp");
  std::error_code error;
  if (fs::exists(backup, error)) SendToRecycleBin(backup);
  ui_.ProcessMessages();
  if (fs::exists(backup, error)) fs::remove(backup, error);
  fs::rename(db_file, backup, error);  // nothing to back up when db_file is missing
}

bool Dmqrw::SendToRecycleBin(const fs::path& path) { return !platform::MoveToRecycleBin(path); }

}  // namespace travesa::workspace
