#pragma once
// Window messages between processes of one user session, carried over local
// (AF_UNIX) stream sockets: the receiver listens on a socket file in the
// session's runtime folder, a sender connects, writes one 12-byte message and
// closes, like a posted message that nobody waits for.
//
// Message bytes, little-endian: message number (uint32), wParam (int32),
// lParam (int32).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/window_messages.h"

namespace travesa::platform {

inline constexpr std::size_t kWindowMessageSize = 12;

std::array<unsigned char, kWindowMessageSize> EncodeWindowMessage(const WindowMessage& message);
WindowMessage DecodeWindowMessage(const std::array<unsigned char, kWindowMessageSize>& bytes);

// The folder for this user's sockets: $XDG_RUNTIME_DIR, else a private
// folder /tmp/travesa-<uid> made on first use. A folder another user owns or
// others may write to is refused (platform::Error), so no one else can
// listen in our place.
std::filesystem::path SessionSocketFolder();

// The main window's socket, named after its class name "Travesa para Quorel".
std::filesystem::path MainWindowSocket();
// The socket of a host window, named from its 32-bit handle.
std::filesystem::path HostWindowSocket(std::uint32_t host_wnd);

// Delivers one message; false when nobody listens there.
bool PostWindowMessage(const std::filesystem::path& socket, const WindowMessage& message);

}  // namespace travesa::platform
