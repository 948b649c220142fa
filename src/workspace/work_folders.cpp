#include "workspace/work_folders.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii.h"
#include "workspace/descriptor.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// "Granja.qrw" and n = 10 give "Granja.00a".
fs::path WorkFolderName(const fs::path& db_file, unsigned n) {
  char counter[16];
  std::snprintf(counter, sizeof counter, ".%03x", n);
  fs::path name = db_file.stem();
  return name += counter;
}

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
}

WorkFolders::~WorkFolders() { DeleteTempTables(); }

fs::path WorkFolders::Allocate(const fs::path& db_file) {
  std::error_code error;
  fs::path folder;
  // A leftover folder without a descriptor is reused; one with a descriptor
  // may belong to an open database.
  for (unsigned n = 0;; ++n) {
    folder = root_ / WorkFolderName(db_file, n);
    if (!fs::is_directory(folder, error) || !HoldsDescriptor(folder)) break;
  }
  // A folder that cannot be made shows as the unpacking's or building's failure.
  if (!fs::is_directory(folder, error)) fs::create_directories(folder, error);
  return folder;
}

void WorkFolders::Remove(const fs::path& folder) {
  if (folder.empty() || !HoldsDescriptor(folder)) return;
  std::error_code error;
  for (const auto& file : FilesIn(folder)) {
    fs::remove(file, error);  // a file that cannot be deleted is passed over
    LetWindowRepaint();
  }
  last_remove_ok_ = fs::remove(folder, error) && !error;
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
