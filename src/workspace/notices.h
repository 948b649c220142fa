#pragma once
// What the workspace tells the program around it while it works, and the
// desktop's trash it is lent. Every member may be left empty: the command
// line and the tests have no window.

#include <filesystem>
#include <functional>
#include <string>

#include "workspace/database_reporter.h"
#include "workspace/packing.h"

namespace travesa::workspace {

// Moves a file to the desktop's trash; false when the trash did not take it.
using MoveToTrash = std::function<bool(const std::filesystem::path&)>;

struct WorkspaceNotices {
  archive::RunCallbacks archive;
  // Between the steps of a long operation, so the window can repaint.
  std::function<void()> let_window_repaint;
  // True while a database file is written.
  std::function<void(bool busy)> show_busy;
  // Hears the open database's events; without one they go unheard.
  DatabaseReporter* reporter = nullptr;
  // Without one, an old backup is deleted instead.
  MoveToTrash move_to_trash;
  // What the user is to know of a save that went well (a backup named
  // apart from the rule, messages::kBackupNamedApart).
  std::function<void(const std::string& text)> tell;
};

}  // namespace travesa::workspace
