#pragma once
// A workspace whose program folder, documents, trash and temporary files
// all lie in one scratch folder, with the process-wide state reset.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/scoped_env.h"
#include "support/scratch_dir.h"
#include "workspace/process_state.h"
#include "workspace/recording_ui.h"
#include "workspace/workspace.h"

namespace travesa::test {

class WorkspaceTest : public ::testing::Test {
 protected:
  WorkspaceTest()
      : home_("HOME", (dir_ / "home").c_str()),
        data_home_("XDG_DATA_HOME", (dir_ / "data").c_str()),
        tmp_("TMPDIR", (dir_ / "tmp").c_str()) {
    for (const char* folder : {"home", "docs", "tmp"}) std::filesystem::create_directories(dir_ / folder);
    workspace::CurrentDbFile.clear();
    workspace::CurrentWorkFolder.clear();
    workspace::CurrentInfo = {};
    workspace::DbModified = false;
    workspace::SisOpc = {};
    workspace::ProcessLocale() = platform::UserLocale{'.', "dd/MM/yyyy"};
  }

  std::filesystem::path Doc(const std::string& name) const { return dir_ / "docs" / name; }
  std::filesystem::path Plode(const std::string& name) const { return dir_ / "prog" / "Plode" / name; }
  std::filesystem::path Trashed(const std::string& name) const { return dir_ / "data" / "Trash" / "files" / name; }

  // The texts of the message boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& m : ui_.messages) texts.push_back(m.text);
    return texts;
  }

  ScratchDir dir_;
  ScopedEnv home_;
  ScopedEnv data_home_;
  ScopedEnv tmp_;
  RecordingUi ui_;
  RecordingMainWindow window_;
  workspace::Dmqrw ws_{ui_, dir_ / "prog", &window_};
};

}  // namespace travesa::test
