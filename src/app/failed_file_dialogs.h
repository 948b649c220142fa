#pragma once
// What the user sees when the archive cannot handle a file of a database:
// the error in a box (for the jobs), then the archive's question whether to
// go on. "Si a Todo" goes on without asking again until the archive starts
// its next operation.

#include <functional>

#include "platform/ui.h"
#include "workspace/workspace.h"

namespace travesa::app {

class FailedFileDialogs {
 public:
  enum class ErrorBox { kShown, kNotShown };
  FailedFileDialogs(platform::Ui& ui, ErrorBox error_box);

  // The handlers for the workspace; they refer to this object.
  workspace::ArchiveEvents Events(std::function<void(int percent)> progress);

  // How many error boxes were shown so far.
  int BoxesShown() const { return boxes_shown_; }

 private:
  workspace::FailedFileDecision Decide(const std::exception& error, const archive::FileEntry& file);

  platform::Ui& ui_;
  ErrorBox error_box_;
  bool asking_ = true;
  int boxes_shown_ = 0;
};

}  // namespace travesa::app
