#pragma once
// The host's end of the hand-off: a window of the host's own that receives
// WM_IMPORTER, and whose number the host writes into the block as HostWnd.
// On Windows it is a message-only window of the thread that makes it; on
// POSIX systems the number is the process id, and the window a listener on
// the socket named after it (local_message.h). PostToHostWindow
// (window_messages.h) reaches it.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/window_messages.h"

namespace travesa::platform {

class HostWindow {
 public:
  // Raises platform::Error when the window cannot be made, or when its
  // number is already served by a live window.
  HostWindow();
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The 32-bit number for HostWnd.
  std::uint32_t Number() const;

  // The next message posted to the window, waiting at most timeout_ms
  // milliseconds; nullopt when none came. On Windows only the thread that
  // made the window receives its messages.
  std::optional<WindowMessage> Wait(int timeout_ms);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace travesa::platform
