#pragma once
// A workspace whose program folder, documents, trash and temporary files
// all lie in one scratch folder, reporting to a recording window (through
// the posts the job driver makes of its events) and counting the failed
// files and the changes of the cursor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_window_posts.h"
#include "recording_main_window.h"
#include "targetdb/create_db.h"
#include "testing/scoped_env.h"
#include "testing/scratch_dir.h"
#include "workspace/packing.h"
#include "workspace/workspace.h"

namespace travesa::test {

class WorkspaceTest : public ::testing::Test {
 protected:
  static inline const platform::UserLocale kLocale{'.', "dd/MM/yyyy"};

  WorkspaceTest()
      : home_("HOME", (dir_ / "home").c_str()),
        data_home_("XDG_DATA_HOME", (dir_ / "data").c_str()),
        tmp_("TMPDIR", (dir_ / "tmp").c_str()) {
    for (const char* folder : {"home", "docs", "tmp"}) std::filesystem::create_directories(dir_ / folder);
  }

  // Packs a database whose descriptor holds the given lines into db_file.
  void MakeDatabaseFile(const std::filesystem::path& db_file, const std::string& descriptor) {
    const std::filesystem::path folder = dir_ / "source";
    std::filesystem::create_directories(folder);
    targetdb::CreateTables(folder);
    WriteFile(folder / "DB.def", descriptor);
    workspace::PackDatabaseFolder(folder, db_file, {});
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path Doc(const std::string& name) const { return dir_ / "docs" / name; }
  std::filesystem::path Plode(const std::string& name) const { return dir_ / "prog" / "Plode" / name; }
  std::filesystem::path Trashed(const std::string& name) const {
    return dir_ / "data" / "Trash" / "files" / name;
  }

  // What a job's workspace is told: the window, the cursor, and failed
  // files, which are counted and stop the archive. Its trash is a folder
  // in the scratch folder that takes every file.
  workspace::WorkspaceNotices Notices() {
    workspace::WorkspaceNotices notices;
    notices.archive.on_failed_file = [this](const std::exception&, const archive::FileEntry&) {
      ++failed_files_;
      return archive::FailedFileDecision::kAbort;
    };
    notices.show_busy = [this](bool busy) {
      busy_ = busy;
      ++busy_changes_;
    };
    notices.reporter = &window_posts_;
    notices.move_to_trash = [this](const std::filesystem::path& file) {
      std::filesystem::create_directories(Trashed(""));
      std::filesystem::rename(file, Trashed(file.filename().string()));
      return true;
    };
    return notices;
  }

  ScratchDir dir_;
  ScopedEnv home_;
  ScopedEnv data_home_;
  ScopedEnv tmp_;
  RecordingMainWindow window_;
  app::MainWindowPosts window_posts_{window_};
  int failed_files_ = 0;
  bool busy_ = false;
  int busy_changes_ = 0;
  workspace::Workspace ws_{dir_ / "prog", workspace::OwnerSettings{}, kLocale, Notices()};
};

}  // namespace travesa::test
