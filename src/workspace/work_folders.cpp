#include "workspace/work_folders.h"

#include <string>
#include <system_error>
#include <vector>

#include "base/ascii.h"
#include "workspace/descriptor.h"
#include "workspace/work_folder_claim.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

bool HoldsDescriptor(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(DescriptorPath(folder), error);
}

// The files directly in folder (links count as files; subfolders do not).
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_directory(error) || entry.is_symlink(error)) files.push_back(entry.path());
  }
  return files;
}

bool IsTempTableName(const std::string& name) {
  return name.size() >= 4 && name[0] == '_' &&
         base::EqualsIgnoringAsciiCase(name.substr(name.size() - 3), ".db");
}

}  // namespace

WorkFolders::WorkFolders(const fs::path& program_folder, std::function<void()> let_window_repaint)
    : root_(program_folder / "Plode"),
      private_dir_(program_folder / "Temp"),
      let_window_repaint_(std::move(let_window_repaint)) {
  std::error_code error;
  fs::create_directories(private_dir_, error);
  RemoveStaleWorkFolders(root_);
}

WorkFolders::~WorkFolders() { DeleteTempTables(); }

fs::path WorkFolders::Allocate(const fs::path& db_file) {
  ClaimedWorkFolder claimed = ClaimWorkFolder(root_, db_file);
  claims_[claimed.folder] = std::move(claimed.lock);
  return claimed.folder;
}

void WorkFolders::Remove(const fs::path& folder) {
  if (folder.empty() || (!claims_.contains(folder) && !HoldsDescriptor(folder))) return;
  LetWindowRepaint();
  last_remove_ok_ = RemoveWithoutFollowingLinks(folder);
  // A folder that stays keeps its lock until this object goes; a later job
  // then finds it ownerless.
  if (last_remove_ok_) claims_.erase(folder);
}

void WorkFolders::DeleteTempTables() {
  std::error_code error;
  for (const auto& file : FilesIn(private_dir_)) {
    if (!IsTempTableName(file.filename().string())) continue;
    fs::remove(file, error);
    LetWindowRepaint();
  }
}

void WorkFolders::LetWindowRepaint() const {
  if (let_window_repaint_) let_window_repaint_();
}

}  // namespace travesa::workspace
