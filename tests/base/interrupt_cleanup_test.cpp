// The handlers on POSIX signals; each case runs in a child process that the
// signal ends.
#ifndef _WIN32

#include "base/interrupt_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::base {
namespace {

namespace fs = std::filesystem;
using Kind = CleanedOnInterrupt::Kind;

// Runs `body` in a child process that installs the handlers and then ends
// by SIGTERM; returns its wait status.
template <typename Body>
int RunInterruptedChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    InstallInterruptCleanup();
    body();
    raise(SIGTERM);
    _exit(0);  // not reached
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(InterruptCleanup, ASignalRemovesWhatIsRegisteredFollowingNoLinkAndEndsTheProcess) {
  test::ScratchDir dir;
  fs::create_directories(dir / "work" / "sub" / "deeper");
  fs::create_directories(dir / "mine");
  test::WriteFile(dir / "work" / "Nut.DB", "tabla");
  test::WriteFile(dir / "work" / "sub" / "deeper" / "x", "x");
  test::WriteFile(dir / "mine" / "carta.txt", "mia");
  fs::create_directory_symlink(dir / "mine", dir / "work" / "link");
  test::WriteFile(dir / "pending.tmp", "a medias");
  test::WriteFile(dir / "forgotten.tmp", "queda");

  const int status = RunInterruptedChild([&] {
    static CleanedOnInterrupt folder(dir / "work", Kind::kFolder);
    static CleanedOnInterrupt file(dir / "pending.tmp", Kind::kFile);
    { CleanedOnInterrupt forgotten(dir / "forgotten.tmp", Kind::kFile); }
  });

  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "work")));
  EXPECT_FALSE(fs::exists(dir / "pending.tmp"));
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "mine" / "carta.txt"), "mia"));
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "forgotten.tmp"), "queda"));
}

TEST(InterruptCleanup, ASignalWhileHeldActsWhenTheHoldEnds) {
  test::ScratchDir dir;
  test::WriteFile(dir / "pending.tmp", "a medias");
  const int status = RunInterruptedChild([&] {
    static CleanedOnInterrupt file(dir / "pending.tmp", Kind::kFile);
    {
      const InterruptsHeld held;
      raise(SIGINT);
      // Still here: the step that must not be cut runs to its end.
      test::WriteFile(dir / "step-done", "");
    }
    _exit(0);  // not reached
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(fs::exists(dir / "step-done"));
  EXPECT_FALSE(fs::exists(dir / "pending.tmp"));
}

}  // namespace
}  // namespace travesa::base

#endif  // _WIN32
