// Moving a database between its file and a working folder: unpacking,
// backing up the previous file and packing.
#include <string>
#include <system_error>

#include "archive/db_archive.h"
#include "platform/desktop/recycle_bin.h"
#include "platform/ui.h"
#include "workspace/busy_cursor.h"
#include "workspace/workspace.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// The archive's "Error al escribir %s" for file.
std::string WriteErrorText(archive::DbArchive& arc, const fs::path& file) {
  std::string text = arc.Messages().FileWriteError;
  const auto at = text.find("%s");
  return at == std::string::npos ? text + " " + file.string() : text.replace(at, 2, file.string());
}

}  // namespace

fs::path Dmqrw::ExtractDatabase(const fs::path& db_file) {
  fs::path folder;
  try {
    stage_ = stage::kExtractNameSet;
    arc_->SetFileName(db_file.string());
    folder = AllocWorkFolder(db_file);
    arc_->SetExtractPath(folder.string());
    stage_ = stage::kExtractOpening;
    std::error_code error;
    const bool existed = fs::exists(db_file, error);
    try {
      arc_->Open();
    } catch (const std::exception&) {
      // An unreadable file counts as empty below.
    }
    if (arc_->IsEmpty()) {
      // Open creates a missing archive; that new file must not stay.
      if (existed) {
        arc_->Close();
      } else {
        arc_->DeleteArchive();
      }
      throw Error(kNoSuchFile + db_file.string());
    }
    stage_ = stage::kExtracting;
    arc_->ExtractFiles();
    ui_.ProcessMessages();
    stage_ = stage::kNone;
    arc_->Close();
    ui_.ProcessMessages();
    return folder;
  } catch (...) {
    RemoveWorkFolder(folder);
    arc_->Close();
    throw;
  }
}

void Dmqrw::PackDatabase(const fs::path& folder, const fs::path& db_file) {
  BusyCursor busy(ui_, busy_depth_);
  arc_->Close();
  arc_->SetFileName(db_file.string());
  // Open would add the tables to a file still there (its backup failed), so
  // that file is left alone instead.
  std::error_code error;
  if (fs::exists(db_file, error)) throw Error(WriteErrorText(*arc_, db_file));
  stage_ = stage::kPackOpening;
  arc_->Open();
  stage_ = stage::kPackAdding;
  if (!arc_->AddDirectory(folder.string())) throw Error(WriteErrorText(*arc_, db_file));
  arc_->Close();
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
