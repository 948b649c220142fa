#pragma once
// A JobUi that records what a job shows, in order, and answers every
// question the same scripted way.

#include <filesystem>
#include <string>
#include <vector>

#include "app/job_ui.h"

namespace travesa::test {

class ScriptedJobUi : public app::JobUi {
 public:
  struct Message {
    platform::MessageKind kind;
    std::string caption, text;
    platform::MessageButtons buttons;
  };

  std::vector<std::string> captions;
  std::vector<Message> messages;
  std::vector<std::filesystem::path> reported;  // db files whose import report came, in order
  std::vector<int> progress;
  bool progress_bar_visible = false;
  int progress_bar_shown = 0;  // how many times it was made visible

  platform::DialogResult ShowMessage(platform::MessageKind kind, const std::string& caption,
                                     const std::string& text, platform::MessageButtons buttons) override {
    messages.push_back({kind, caption, text, buttons});
    return platform::DialogResult::Ok;
  }
  platform::DialogResult ShowErrorDialog(const ErrorDialogTexts&, const std::string& message,
                                         const platform::FailedFile&) override {
    messages.push_back({platform::MessageKind::Confirmation, "archive", message, platform::MessageButtons::YesNo});
    return platform::DialogResult::No;
  }
  std::optional<std::string> ShowInputDialog(const std::string&, const std::string&,
                                             const std::string&) override {
    return std::nullopt;
  }
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void ShowProgressBar(bool visible) override {
    progress_bar_visible = visible;
    progress_bar_shown += visible ? 1 : 0;
  }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void ShowImportReport(const std::filesystem::path& db_file, const targetdb::ImportReport&) override {
    reported.push_back(db_file);
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.text);
    return texts;
  }
};

}  // namespace travesa::test
