#include <windows.h>

#include <chrono>
#include <string>

#include "base/message_text.h"
#include "platform/errors.h"
#include "platform/host_window.h"
#include "platform/messages.h"

namespace travesa::platform {
namespace {

constexpr wchar_t kClassName[] = L"TravesaHostWindow";

// Registered once per process; the class outlives every window of it.
void RegisterHostWindowClass() {
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    return RegisterClassW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  if (!registered) throw Error(messages::kCannotRegisterHostWindowClass);
}

}  // namespace

struct HostWindow::State {
  HWND window = nullptr;
};

HostWindow::HostWindow() : state_(std::make_unique<State>()) {
  RegisterHostWindowClass();
  // Message-only: never shown, never enumerated, yet it takes posted messages.
  state_->window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  if (state_->window == nullptr)
    throw Error(base::WithName(messages::kCannotCreateHostWindow, std::to_string(GetLastError())));
}

HostWindow::~HostWindow() { DestroyWindow(state_->window); }

// Handles are 32-bit values in every process (see window_post.cpp); the low
// half is the whole number.
std::uint32_t HostWindow::Number() const {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(state_->window));
}

std::optional<WindowMessage> HostWindow::Wait(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    MSG message{};
    while (PeekMessageW(&message, state_->window, 0, 0, PM_REMOVE)) {
      if (message.message == WM_IMPORTER)
        return WindowMessage{message.message, static_cast<std::int32_t>(message.wParam),
                             static_cast<std::int32_t>(message.lParam)};
      DispatchMessageW(&message);
    }
    DWORD wait_ms = INFINITE;
    if (timeout_ms >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      wait_ms = static_cast<DWORD>(left);
    }
    // Wakes when a message arrives for this thread, or when the time is up.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms, QS_ALLINPUT);
  }
}

}  // namespace travesa::platform
