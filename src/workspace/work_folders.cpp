#include "workspace/work_folders.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "archive/messages.h"
#include "base/ascii.h"
#include "workspace/descriptor.h"
#include "workspace/errors.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// The longest name a folder may have on the file systems the program runs on.
constexpr std::size_t kMaxNameLength = 255;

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
  // A signal between making the folder and registering it would leave it behind.
  const base::InterruptsHeld held;
  if (!fs::is_directory(folder, error)) fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) {
    if (error == std::errc::filename_too_long || folder.filename().string().size() > kMaxNameLength)
      throw Error(archive::messages::WithName(kNameTooLong, db_file.string()));
    throw Error(archive::messages::WithName(kNoWorkFolder, folder.string()) + error.message());
  }
  allocated_[folder] =
      std::make_unique<base::CleanedOnInterrupt>(folder, base::CleanedOnInterrupt::Kind::kFolder);
  return folder;
}

void WorkFolders::Remove(const fs::path& folder) {
  if (folder.empty() || folder.parent_path() != root_) return;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(folder, error))) {
    allocated_.erase(folder);
    last_remove_ok_ = true;
    return;
  }
  if (fs::is_directory(fs::symlink_status(folder, error))) {
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      // remove_all takes a link away without following it; what cannot be
      // deleted is passed over and shows as the folder staying.
      std::error_code ignored;
      fs::remove_all(entry.path(), ignored);
      LetWindowRepaint();
    }
  }
  fs::remove(folder, error);
  last_remove_ok_ = !fs::exists(fs::symlink_status(folder, error));
  if (last_remove_ok_) allocated_.erase(folder);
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
