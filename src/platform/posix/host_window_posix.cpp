#include <unistd.h>

#include <string>

#include "base/message_text.h"
#include "platform/errors.h"
#include "platform/host_window.h"
#include "platform/local_message.h"
#include "platform/message_listener.h"
#include "platform/messages.h"

namespace travesa::platform {

struct HostWindow::State {
  std::uint32_t number = 0;
  std::unique_ptr<MessageListener> listener;
};

HostWindow::HostWindow() : state_(std::make_unique<State>()) {
  state_->number = static_cast<std::uint32_t>(getpid());
  state_->listener = MessageListener::Listen(HostWindowSocket(state_->number));
  if (!state_->listener)
    throw Error(base::WithName(messages::kHostWindowTaken, std::to_string(state_->number)));
}

HostWindow::~HostWindow() = default;

std::uint32_t HostWindow::Number() const { return state_->number; }

std::optional<WindowMessage> HostWindow::Wait(int timeout_ms) {
  return WaitForMessage(*state_->listener, timeout_ms);
}

}  // namespace travesa::platform
