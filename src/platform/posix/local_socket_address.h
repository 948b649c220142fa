#pragma once
// The socket calls shared by the senders and the listener of local window
// messages.

#include <sys/un.h>

#include <filesystem>

namespace travesa::platform {

// The address of a socket file; raises platform::Error when the path is
// too long for one.
sockaddr_un LocalSocketAddress(const std::filesystem::path& socket);

// A connected stream socket (close-on-exec), or -1 when nobody listens.
int ConnectLocalSocket(const std::filesystem::path& socket);

}  // namespace travesa::platform
