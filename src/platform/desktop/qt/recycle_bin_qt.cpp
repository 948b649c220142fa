#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <system_error>

#include "platform/desktop/recycle_bin.h"

namespace travesa::platform {
namespace {

// The home trash ($XDG_DATA_HOME/Trash) with its two subfolders, made
// private as the trash convention asks. Without it QtCore makes "files" and
// "info" folders beside the file being trashed, which would litter the
// user's folder.
void EnsureHomeTrash() {
  const QString data_home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data_home.isEmpty()) return;
  const std::filesystem::path trash =
      std::filesystem::path(QFile::encodeName(data_home).toStdString()) / "Trash";
  const auto owner_only = std::filesystem::perms::owner_all;
  std::error_code error;
  for (const auto& folder : {trash.parent_path(), trash, trash / "files", trash / "info"}) {
    if (std::filesystem::is_directory(folder, error)) continue;
    if (!std::filesystem::create_directories(folder, error)) return;
    std::filesystem::permissions(folder, owner_only, error);
  }
}

}  // namespace

bool MoveToRecycleBin(const std::filesystem::path& path) {
  EnsureHomeTrash();
  return QFile::moveToTrash(QFile::decodeName(path.c_str()));
}

}  // namespace travesa::platform
