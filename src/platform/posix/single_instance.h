#pragma once
// One copy of the window per user session. The first copy listens on the
// main window's socket (named after the window's class name); a later start
// finds it there, asks it to come forward and ends without a window.

#include <filesystem>
#include <memory>

#include "platform/message_listener.h"

namespace travesa::platform {

// The listener of this copy, or nullptr after code 5 was posted to the copy
// that already runs. `socket` defaults to MainWindowSocket().
std::unique_ptr<MessageListener> ClaimSingleInstance(const std::filesystem::path& socket);
std::unique_ptr<MessageListener> ClaimSingleInstance();

}  // namespace travesa::platform
