// The host's own window: what is posted to its number arrives, on POSIX
// systems through its socket, on Windows through its message queue.

#include "platform/host_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace travesa::platform {
namespace {

constexpr int kArrivalMs = 30'000;  // a limit against hanging, not a speed check

TEST(HostWindow, PostedMessagesArriveWithTheirParameters) {
  HostWindow window;
  ASSERT_NE(window.Number(), 0u);
  for (const WindowMessage sent : {WindowMessage{WM_IMPORTER, kImporterHostNotified, 0},
                                   WindowMessage{WM_IMPORTER, 8, -1}, WindowMessage{WM_IMPORTER, 15, 0}}) {
    ASSERT_TRUE(PostToHostWindow(window.Number(), sent)) << sent.wparam;
    EXPECT_EQ(window.Wait(kArrivalMs), sent);
  }
  EXPECT_EQ(window.Wait(0), std::nullopt);
  EXPECT_EQ(window.Wait(50), std::nullopt);
}

TEST(HostWindow, AWaitEndsWhenAMessageIsPostedFromElsewhere) {
  HostWindow window;
  const std::uint32_t number = window.Number();
  std::thread poster([number] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PostToHostWindow(number, {WM_IMPORTER, kImporterHostNotified, 0});
  });

  const auto received = window.Wait(-1);
  poster.join();

  EXPECT_EQ(received, (WindowMessage{WM_IMPORTER, kImporterHostNotified, 0}));
}

TEST(HostWindow, AWindowThatIsGoneTakesNoMessage) {
  std::uint32_t gone = 0;
  {
    HostWindow window;
    gone = window.Number();
  }
  EXPECT_FALSE(PostToHostWindow(gone, {WM_IMPORTER, kImporterHostNotified, 0}));
}

}  // namespace
}  // namespace travesa::platform
