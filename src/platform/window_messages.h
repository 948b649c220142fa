#pragma once
// The application-defined window message, and posting it to the
// application's own main window. The window implements that; without a
// main window (command line, tests) there is no implementation and nothing
// is posted.

#include <cstdint>

namespace travesa::platform {

// The one application-defined window message; its wParam carries a code.
inline constexpr std::uint32_t WM_IMPORTER = 4037;

// Codes carried in wParam: every code the program posts or takes.
inline constexpr std::int32_t kImporterHostNotified = 4;  // to the host: the block is filled
inline constexpr std::int32_t kImporterBringToFront = 5;  // from a second copy
// To the main window, from a job, as the database it shows changes.
inline constexpr std::int32_t kImporterOpened = 1;         // a database's tables are open
inline constexpr std::int32_t kImporterOpenedRefresh = 8;  // right after kImporterOpened, with lParam -1
inline constexpr std::int32_t kImporterClosing = 15;       // the database shown goes away
inline constexpr std::int32_t kImporterSaving = 22;        // its tables are being written

// The main window's class name, by which a second copy and the host find it.
inline constexpr char kMainWindowClassName[] = "Travesa para Quorel";

// One message as it travels between processes.
struct WindowMessage {
  std::uint32_t message = WM_IMPORTER;
  std::int32_t wparam = 0;
  std::int32_t lparam = 0;
  friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// Posts to the host's window, named by the HostWnd of the shared block:
// PostMessageA on Windows, the host's socket elsewhere. False when no such
// window takes it.
bool PostToHostWindow(std::uint32_t host_wnd, const WindowMessage& message);

class MainWindowMessages {
 public:
  virtual ~MainWindowMessages() = default;
  // Queues the message for the main window and returns at once.
  virtual void Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
};

}  // namespace travesa::platform
