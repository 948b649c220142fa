#pragma once
// What the user sees during a job when the archive cannot handle a file of a
// database: the error in a box, then the archive's question whether to go
// on. After "Si a Todo" the box still shows for each later failed file, but
// the question is not asked again until the archive starts its next run.

#include "archive/archive.h"
#include "app/ui.h"

namespace travesa::app {

class FailedFileDialogs {
 public:
  explicit FailedFileDialogs(app::Ui& ui);

  // The callbacks for the workspace's archive runs; they refer to this object.
  archive::RunCallbacks Callbacks(archive::ProgressCallback progress);

  // How many error boxes were shown so far.
  int BoxesShown() const { return boxes_shown_; }

 private:
  archive::FailedFileDecision Decide(const std::exception& error, const archive::FileEntry& file);

  app::Ui& ui_;
  archive::FailedFileHandler question_;
  bool asking_ = true;
  int boxes_shown_ = 0;
};

}  // namespace travesa::app
