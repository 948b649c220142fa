// A process stops at the point its setting names, once, and nowhere else.
// Each case runs in a child process, which reads the setting afresh.
#include "base/stop_for_tests.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/scratch_dir.h"

namespace travesa::base {
namespace {

namespace fs = std::filesystem;

// A child that passes the points "a", "b" and "b" again, leaving a mark in
// `dir` after each of the first two, then ends with status 0.
pid_t StartChild(const char* setting, const fs::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    if (setting != nullptr)
      setenv(kStopForTestsVariable, setting, 1);
    else
      unsetenv(kStopForTestsVariable);
    StopHereForTests("a");
    test::WriteFile(dir / "past-a", "");
    StopHereForTests("b");
    test::WriteFile(dir / "past-b", "");
    StopHereForTests("b");
    _exit(0);
  }
  return child;
}

// The child's next stop or end.
int NextStopOrEnd(pid_t child) {
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
  return status;
}

// A child that stopped where it must not is ended, not left behind.
void EndIfStopped(pid_t child, int status) {
  if (!WIFSTOPPED(status)) return;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(StopForTests, StopsTheFirstTimeTheNamedPointIsReachedOnly) {
  test::ScratchDir dir;
  const pid_t child = StartChild("b", dir.path());
  ASSERT_GT(child, 0);

  int status = NextStopOrEnd(child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_EQ(WSTOPSIG(status), SIGSTOP);
  EXPECT_TRUE(fs::exists(dir / "past-a"));
  EXPECT_FALSE(fs::exists(dir / "past-b"));

  kill(child, SIGCONT);
  status = NextStopOrEnd(child);
  EndIfStopped(child, status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(fs::exists(dir / "past-b"));
}

TEST(StopForTests, NeverStopsWithoutTheSettingOrAtAPointItDoesNotName) {
  for (const char* setting : {static_cast<const char*>(nullptr), "c", ""}) {
    SCOPED_TRACE(setting != nullptr ? "setting \"" + std::string(setting) + "\"" : "no setting");
    test::ScratchDir dir;
    const pid_t child = StartChild(setting, dir.path());
    ASSERT_GT(child, 0);

    const int status = NextStopOrEnd(child);
    EndIfStopped(child, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(fs::exists(dir / "past-b"));
  }
}

}  // namespace
}  // namespace travesa::base
