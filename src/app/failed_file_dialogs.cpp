#include "app/failed_file_dialogs.h"

#include <cstddef>
#include <string>

#include "app/job_texts.h"
#include "archive/archive_messages.h"
#include "archive/archive_names.h"
#include "archive/file_attributes.h"
#include "archive/format.h"
#include "base/cp1252.h"

namespace travesa::app {
namespace {

// The longest file name the question shows.
constexpr std::size_t kQuestionNameLength = 50;

}  // namespace

FailedFileDialogs::FailedFileDialogs(platform::Ui& ui, ErrorBox error_box) : ui_(ui), error_box_(error_box) {}

workspace::ArchiveEvents FailedFileDialogs::Events(std::function<void(int percent)> progress) {
  return {std::move(progress),
          [this](const std::exception& error, const archive::FileEntry& file) { return Decide(error, file); },
          [this] { asking_ = true; }};
}

workspace::FailedFileDecision FailedFileDialogs::Decide(const std::exception& error,
                                                        const archive::FileEntry& file) {
  using workspace::FailedFileDecision;
  if (error_box_ == ErrorBox::kShown) {
    ++boxes_shown_;
    // The answer is not used: the question below decides.
    ui_.ShowMessage(platform::MessageKind::Error, kErrorCaption, error.what(),
                    platform::MessageButtons::YesNo);
  }
  if (!asking_) return FailedFileDecision::kContinue;
  namespace texts = archive::DialogTexts;
  const platform::Ui::ErrorDialogTexts question{texts::Confirmation,
                                                std::string(texts::Error) + " :",
                                                std::string(texts::AFile) + " :",
                                                texts::CanContinue,
                                                texts::Yes,
                                                texts::YesToAll,
                                                texts::No};
  const platform::FailedFile shown{base::Cp1252ToUtf8(archive::ShortenName(file.Name, kQuestionNameLength)),
                                   file.Size, archive::FormatDate(file.Date)};
  const platform::DialogResult answer = ui_.ShowErrorDialog(question, error.what(), shown);
  if (answer == platform::DialogResult::YesToAll) {
    asking_ = false;
    return FailedFileDecision::kContinueWithoutAsking;
  }
  return answer == platform::DialogResult::Yes ? FailedFileDecision::kContinue : FailedFileDecision::kAbort;
}

}  // namespace travesa::app
