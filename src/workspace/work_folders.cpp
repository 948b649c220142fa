/*
 * Hands out working folders below one root, removes them on request, and clears leftover folders
 * when constructed and temporary tables when destroyed. Each folder handed out has an entry in a
 * map that holds its lock and its interrupt cleanup, so erasing the entry gives both up. Remove
 * erases it only once the folder is gone; a removal that fails keeps the claim.
 */
#include "workspace/work_folders.h"

#include <string>
#include <system_error>
#include <vector>

#include "base/ascii.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "workspace/work_folder_claim.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// The files directly in folder (links count as files; subfolders do not).
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const base::FolderEntry& entry : base::FolderEntries(folder)) {
    if (entry.type != fs::file_type::directory) files.push_back(entry.path);
  }
  return files;
}

bool IsTempTableName(const std::string& name) {
  // The size is tested first so that substr cannot start before the name does. "_.db" is the
  // shortest name taken, and "_A.DB" matches too.
  return name.size() >= 4 && name[0] == '_' &&
         base::EqualsIgnoringAsciiCase(name.substr(name.size() - 3), ".db");
}

}  // namespace

WorkFolders::WorkFolders(const fs::path& program_folder, std::function<void()> let_window_repaint)
    : root_(program_folder / "Plode"),
      private_dir_(program_folder / "Temp"),
      let_window_repaint_(std::move(let_window_repaint)) {
  base::MakeFolders(private_dir_);
  RemoveStaleWorkFolders(root_);
}

WorkFolders::~WorkFolders() { DeleteTempTables(); }

fs::path WorkFolders::Allocate(const fs::path& db_file) {
  // A signal between making the folder and registering it would leave it behind.
  const base::InterruptsHeld held;
  ClaimedWorkFolder claimed = ClaimWorkFolder(root_, db_file);
  Claim& claim = allocated_[claimed.folder];
  claim.lock = std::move(claimed.lock);
  claim.cleanup =
      std::make_unique<base::CleanedOnInterrupt>(claimed.folder, base::CleanedOnInterrupt::Kind::kFolder);
  return claimed.folder;
}

void WorkFolders::Remove(const fs::path& folder) {
  // Compares paths as written: "Plode/x/" with a final separator has the parent "Plode/x" and is
  // left alone, last_remove_ok_ unchanged.
  if (folder.empty() || folder.parent_path() != root_) return;
  std::error_code error;
  // symlink_status looks at the entry itself, so a link whose target is gone still counts as
  // present and goes on to be removed.
  if (!fs::exists(fs::symlink_status(base::SystemName(folder), error))) {
    allocated_.erase(folder);
    last_remove_ok_ = true;
    return;
  }
  if (fs::is_directory(fs::symlink_status(base::SystemName(folder), error))) {
    for (const base::FolderEntry& entry : base::FolderEntries(folder)) {
      // A link is taken away without being followed; what cannot be
      // deleted is passed over and shows as the folder staying.
      base::RemoveAll(entry.path);
      LetWindowRepaint();
    }
  }
  last_remove_ok_ = base::RemoveAll(folder);
  if (last_remove_ok_) allocated_.erase(folder);
}

void WorkFolders::DeleteTempTables() {
  std::error_code error;
  for (const auto& file : FilesIn(private_dir_)) {
    if (!IsTempTableName(base::PathUtf8(file.filename()))) continue;
    fs::remove(base::SystemName(file), error);
    LetWindowRepaint();
  }
}

void WorkFolders::LetWindowRepaint() const {
  if (let_window_repaint_) let_window_repaint_();
}

}  // namespace travesa::workspace
