#pragma once
// Window messages between processes on Windows: posted (never sent) to a
// window found by its class name, or to the window number a host wrote into
// the shared block.

#include <cstdint>

#include "platform/window_messages.h"

namespace travesa::platform {

// The running main window (FindWindowA with kMainWindowClassName), or 0.
std::uint32_t FindMainWindow();

// PostMessageA to `window`; false when there is no such window or its queue
// refused the message.
bool PostWindowMessage(std::uint32_t window, const WindowMessage& message);

}  // namespace travesa::platform
