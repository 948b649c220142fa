#pragma once
// The numbered working folders below the program's folder where database
// files are unpacked, and the engine's private folder beside them.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/file_lock.h"

namespace travesa::workspace {

class WorkFolders {
 public:
  // program_folder: where "Plode" (working folders) and "Temp" (the engine's
  // private folder, created here) live; see platform::ProgramFolder().
  // let_window_repaint runs between the files of a long removal; may be empty.
  // Working folders left by jobs that are gone are removed here.
  WorkFolders(const std::filesystem::path& program_folder, std::function<void()> let_window_repaint);
  // Deletes the engine's temporary tables. Never throws.
  ~WorkFolders();
  WorkFolders(const WorkFolders&) = delete;
  WorkFolders& operator=(const WorkFolders&) = delete;

  // A fresh working folder for db_file below "Plode", this job's alone until
  // it is removed or this object goes (see ClaimWorkFolder). Throws Error
  // when none can be made.
  std::filesystem::path Allocate(const std::filesystem::path& db_file);

  // Removes a working folder taken here, or one holding "DB.def", with
  // everything below it, following no link; anything else is left alone.
  void Remove(const std::filesystem::path& folder);
  // Whether the last Remove of a working folder removed it; false until one
  // was tried.
  bool LastRemoveOk() const { return last_remove_ok_; }

 private:
  // Deletes the engine's temporary tables ("_*.db") in the private folder.
  void DeleteTempTables();
  void LetWindowRepaint() const;

  std::filesystem::path root_;
  std::filesystem::path private_dir_;
  std::function<void()> let_window_repaint_;
  bool last_remove_ok_ = false;
  // The folders taken here and not yet removed, with their locks.
  std::map<std::filesystem::path, std::unique_ptr<platform::FileLock>> claims_;
};

}  // namespace travesa::workspace
