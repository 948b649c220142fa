#include "platform/window_post.h"

#include <windows.h>

namespace travesa::platform {
namespace {

// Window handles are 32-bit values even in 64-bit processes, which is why
// the shared block can carry one in four bytes; widened, they are
// sign-extended, as Windows does between 32- and 64-bit programs.
HWND WindowHandle(std::uint32_t window) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(window)));
}

}  // namespace

std::uint32_t FindMainWindow() {
  return static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(FindWindowA(kMainWindowClassName, nullptr)));
}

bool PostWindowMessage(std::uint32_t window, const WindowMessage& message) {
  if (window == 0) return false;
  return PostMessageA(WindowHandle(window), message.message,
                      static_cast<WPARAM>(static_cast<std::intptr_t>(message.wparam)),
                      static_cast<LPARAM>(message.lparam)) != 0;
}

}  // namespace travesa::platform
