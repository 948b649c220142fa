#include "app/failed_file_dialogs.h"

#include "app/failed_file_question.h"
#include "app/job_texts.h"

namespace travesa::app {

FailedFileDialogs::FailedFileDialogs(app::Ui& ui) : ui_(ui), question_(FailedFileQuestion(ui)) {}

archive::RunCallbacks FailedFileDialogs::Callbacks(archive::ProgressCallback progress) {
  return {std::move(progress),
          [this](const std::exception& error, const archive::FileEntry& file) { return Decide(error, file); },
          [this] { asking_ = true; }};
}

archive::FailedFileDecision FailedFileDialogs::Decide(const std::exception& error, const archive::FileEntry& file) {
  using archive::FailedFileDecision;
  ++boxes_shown_;
  // The answer is not used: the question below decides.
  ui_.ShowMessage(app::MessageKind::Error, kErrorCaption, error.what(), app::MessageButtons::YesNo);
  if (!asking_) return FailedFileDecision::kContinue;
  const FailedFileDecision answer = question_(error, file);
  if (answer != FailedFileDecision::kContinueWithoutAsking) return answer;
  // Remembered here rather than in the archive, so that the box above keeps
  // showing for every later failed file of the run.
  asking_ = false;
  return FailedFileDecision::kContinue;
}

}  // namespace travesa::app
