#pragma once
// Windows only: a top-level window of native controls, for the window
// program, without <windows.h> in sight. Positions and sizes are given at
// 96 dots per inch; the window scales them, and its font, to the screen's
// setting, again when it moves to a screen with another one. Tab walks the
// controls in the order they were added, and Alt with a letter runs what
// was registered for it (and nothing else: it never starts the system
// menu's keyboard mode). Ctrl+Tab and Ctrl+PageDown select the tab bar's
// next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one before. The keyboard
// focus goes back to the control that last had it whenever the window is
// activated again (after a box or a dialog, after a restore), and when
// that control is enabled again while the window is active.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace travesa::platform::native_ui {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

using Action = std::function<void()>;

class Window;

// A child control. Texts are UTF-8.
class Control {
 public:
  virtual ~Control() = default;
  void SetText(const std::string& text);
  std::string Text() const;
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  void SetVisible(bool visible);
  bool IsVisible() const;
  void Focus();
  bool HasFocus() const;
  // The control's window handle, as a number (for tests).
  std::uintptr_t Handle() const { return handle_; }

 protected:
  friend class Window;
  std::uintptr_t handle_ = 0;
  Box box_;
};

class Label : public Control {};

// A one-line editor. F2 and every edit by the user are reported.
class Edit : public Control {
 public:
  void OnF2(Action action) { on_f2_ = std::move(action); }
  void OnEdited(Action action) { on_edited_ = std::move(action); }

 private:
  friend class Window;
  Action on_f2_, on_edited_;
};

enum class Glyph { None, Accept, Close };

class Button : public Control {
 public:
  void OnClick(Action action) { on_click_ = std::move(action); }

 private:
  friend class Window;
  Action on_click_;
};

// Tabs drawn as flat buttons; the pages are the caller's controls. With
// the focus on it, Left and Right select the tab beside, Space and Enter
// the one with the focus frame.
class TabBar : public Control {
 public:
  int Current() const;
  int Count() const;
  // Selects a tab as a click would, running the change action when
  // another tab shows.
  void Select(int index);
  void SetTitle(int index, const std::string& title);
  std::string Title(int index) const;
  void OnChange(Action action) { on_change_ = std::move(action); }

 private:
  friend class Window;
  Action on_change_;
};

class ProgressBar : public Control {
 public:
  void SetPosition(int percent);
  int Position() const;
};

class Window {
 public:
  struct Settings {
    std::string class_name;  // registered for this window, so FindWindowA finds it
    std::string title;
    int client_width = 0, client_height = 0;  // at 96 dots per inch
    std::string font_face;
    int font_points = 8;
    bool bold = false;
    int icon_resource = 0;  // the program's icon, 0 for none
    // Whether closing it ends the thread's message loop (the program's
    // window does, a test's does not).
    bool ends_message_loop = true;
  };

  explicit Window(Settings settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Label& AddLabel(Box box, const std::string& text, bool red = false);
  Edit& AddEdit(Box box);
  Button& AddButton(Box box, const std::string& text, Glyph glyph = Glyph::None,
                    const std::string& hint = {});
  TabBar& AddTabBar(Box box, const std::vector<std::string>& titles);
  ProgressBar& AddProgressBar(Box box);

  // Alt+letter (an upper-case letter) anywhere in the window.
  void AddAccelerator(char letter, Action action);
  // The first time the window shows.
  void OnFirstShow(Action action) { on_first_show_ = std::move(action); }
  // Asked before the window closes; false keeps it open.
  void OnCloseRequest(std::function<bool()> asked) { on_close_request_ = std::move(asked); }
  // An application-defined message posted to the window (wParam, lParam).
  void OnMessage(std::uint32_t message, std::function<void(std::intptr_t, std::intptr_t)> handler);

  // Queues a message for the window's OnMessage handler.
  void Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam);

  // Shows the window, centred on the desktop.
  void Show();
  // Asks to close, as the title bar's button does.
  void Close();
  // Asks to close; once closed, the message loop it ends returns exit_code.
  void CloseWithExitCode(int exit_code);
  bool IsOpen() const;

  void SetTitle(const std::string& title);
  std::string Title() const;
  bool IsMinimized() const;
  void Minimize();
  void Restore();
  void BringToFront();
  void SetBusyCursor(bool busy);
  // The client area's size in pixels, and the dots per inch it is drawn at.
  Box ClientSize() const;
  int Dpi() const;
  std::uintptr_t Handle() const { return handle_; }

  // For the window procedure and the message loop.
  struct Internals;
  bool HandleMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t& result);
  bool RunAccelerator(char letter);
  // Selects the tab `step` places on, going round; false without a tab bar.
  bool StepTab(int step);

 private:
  template <typename T>
  T& Add(std::unique_ptr<T> control, const wchar_t* window_class, unsigned long style, Box box,
         const std::string& text);
  void LayOut();
  void ReturnFocus();

  Settings settings_;
  std::uintptr_t handle_ = 0;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<char, Action> accelerators_;
  std::map<std::uint32_t, std::function<void(std::intptr_t, std::intptr_t)>> message_handlers_;
  Action on_first_show_;
  std::function<bool()> on_close_request_;
  bool shown_ = false;
  bool busy_ = false;
  int exit_code_ = 0;  // what the message loop returns once the window is gone
  std::uintptr_t font_ = 0;
  std::uintptr_t tooltip_ = 0;
  std::vector<std::uintptr_t> icons_;
};

// Runs the pending messages of this thread (the window's keys included)
// and returns; during a long step this keeps the windows painted.
void ProcessMessages();
// Runs messages until a window that ends the loop has closed; the exit code.
int RunMessageLoop();

}  // namespace travesa::platform::native_ui
