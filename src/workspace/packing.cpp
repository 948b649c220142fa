#include "workspace/packing.h"

#include <memory>
#include <string>
#include <system_error>

namespace travesa::workspace {
namespace fs = std::filesystem;

bool UnpackDatabaseFile(const fs::path& db_file, const fs::path& folder, const archive::RunCallbacks& callbacks) {
  std::unique_ptr<archive::DatabaseFile> file;
  try {
    file = std::make_unique<archive::DatabaseFile>(db_file.string(), callbacks);
  } catch (const archive::Error&) {
    return false;  // missing, unreadable or not an archive: the caller says so
  }
  if (file->IsEmpty()) return false;
  file->UnpackInto(folder.string());
  return true;
}

void PackDatabaseFolder(const fs::path& folder, const fs::path& db_file, const archive::RunCallbacks& callbacks) {
  const std::string write_error = archive::messages::WithName(archive::messages::kFileWriteError, db_file.string());
  // Packing replaces a file of that name, but one still there means its
  // backup failed, so it is left alone instead.
  std::error_code error;
  if (fs::exists(db_file, error)) throw archive::Error(write_error);
  if (!archive::DatabaseFile::Pack(folder.string(), db_file.string(), callbacks)) {
    // A file left out must not pass for the database.
    fs::remove(db_file, error);
    throw archive::Error(write_error);
  }
}

}  // namespace travesa::workspace
