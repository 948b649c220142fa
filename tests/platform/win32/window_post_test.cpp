// Messages posted to a real window of the test's own, found as a second
// copy or the workspace finds Travesa's: by its class name.

#include "platform/window_post.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <optional>

namespace travesa::platform {
namespace {

// A hidden top-level window of the main window's class.
class MainWindowOfTheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = kMainWindowClassName;
    ASSERT_NE(RegisterClassA(&window_class), 0) << GetLastError();
    window_ = CreateWindowExA(0, kMainWindowClassName, "Travesa", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, window_class.hInstance, nullptr);
    ASSERT_NE(window_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    UnregisterClassA(kMainWindowClassName, GetModuleHandleA(nullptr));
  }

  std::uint32_t Number() const {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window_));
  }

  // The next WM_IMPORTER in the window's queue, if one is there.
  std::optional<MSG> Received() const {
    MSG message{};
    if (!PeekMessageA(&message, window_, WM_IMPORTER, WM_IMPORTER, PM_REMOVE)) return std::nullopt;
    return message;
  }

  HWND window_ = nullptr;
};

TEST_F(MainWindowOfTheTest, IsFoundByItsClassName) { EXPECT_EQ(FindMainWindow(), Number()); }

TEST_F(MainWindowOfTheTest, PostedCodesArriveWithTheirParameters) {
  for (const WindowMessage sent : {WindowMessage{WM_IMPORTER, kImporterBringToFront, 0},
                                   WindowMessage{WM_IMPORTER, 8, -1}, WindowMessage{WM_IMPORTER, 15, 0}}) {
    ASSERT_TRUE(PostWindowMessage(Number(), sent));
    const auto message = Received();
    ASSERT_TRUE(message) << sent.wparam;
    EXPECT_EQ(message->hwnd, window_);
    EXPECT_EQ(message->message, 4037u);
    EXPECT_EQ(message->wParam, static_cast<WPARAM>(sent.wparam));
    EXPECT_EQ(static_cast<std::int32_t>(message->lParam), sent.lparam);
  }
  EXPECT_FALSE(Received());
}

TEST_F(MainWindowOfTheTest, AWindowThatIsGoneTakesNoMessage) {
  const std::uint32_t gone = Number();
  DestroyWindow(window_);
  window_ = nullptr;
  EXPECT_EQ(FindMainWindow(), 0u);
  EXPECT_FALSE(PostWindowMessage(gone, {WM_IMPORTER, kImporterHostNotified, 0}));
  EXPECT_FALSE(PostWindowMessage(0, {WM_IMPORTER, kImporterHostNotified, 0}));
}

}  // namespace
}  // namespace travesa::platform
