#pragma once
// The numbered working folders below the program's folder where database
// files are unpacked, and the engine's private folder beside them.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "base/interrupt_cleanup.h"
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
  // it is removed or this object goes (see ClaimWorkFolder); until it is
  // removed, an interrupting signal removes it too. Throws Error when it
  // cannot be made (a name too long for it).
  std::filesystem::path Allocate(const std::filesystem::path& db_file);

  // Removes a working folder (one directly below "Plode") whole, with any
  // subfolders; links inside are removed, never followed. Anything else is
  // left alone.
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
  // A folder handed out and not yet removed: its lock, and its removal on
  // an interrupting signal.
  struct Claim {
    std::unique_ptr<platform::FileLock> lock;
    std::unique_ptr<base::CleanedOnInterrupt> cleanup;
  };
  std::map<std::filesystem::path, Claim> allocated_;
};

}  // namespace travesa::workspace
