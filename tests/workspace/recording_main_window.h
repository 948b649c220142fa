#pragma once
// A main window that records what is posted to it.

#include <cstdint>
#include <vector>

#include "platform/window_messages.h"

namespace travesa::test {

struct PostedMessage {
  std::uint32_t message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

class RecordingMainWindow : public platform::MainWindowMessages {
 public:
  std::vector<PostedMessage> posted;
  void Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override {
    posted.push_back({message, wparam, lparam});
  }
};

}  // namespace travesa::test
