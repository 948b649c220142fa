#pragma once
// The workspace's events as the WM_IMPORTER messages the main window
// receives for them.

#include <cstdint>

#include "platform/window_messages.h"
#include "workspace/database_reporter.h"

namespace travesa::app {

class MainWindowPosts final : public workspace::DatabaseReporter {
 public:
  explicit MainWindowPosts(platform::MainWindowMessages& window) : window_(window) {}

  void Opened() override;
  void Closing() override;
  void Saving() override;

 private:
  void Post(std::int32_t code, std::intptr_t lparam);

  platform::MainWindowMessages& window_;
};

}  // namespace travesa::app
