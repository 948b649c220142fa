// travesa.exe as a process: a second copy finds the first by its class
// name, asks it to come forward, and ends without a window of its own.

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/utf8_path.h"
#include "platform/window_messages.h"
#include "sample_sources.h"
#include "testing/scoped_env.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kProgramMs = 120'000;  // a limit against hanging, not a speed check

fs::path ProgramBeside(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(std::wstring(self, length)).parent_path() / name;
}

// A travesa.exe the test started, ended with the test however it ends: one
// left running would keep the test's output open.
class RunningTravesa {
 public:
  explicit RunningTravesa(HANDLE process) : process_(process) {}
  ~RunningTravesa() {
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, kProgramMs);
    CloseHandle(process_);
  }
  RunningTravesa(const RunningTravesa&) = delete;
  RunningTravesa& operator=(const RunningTravesa&) = delete;

  HANDLE Handle() const { return process_; }

 private:
  HANDLE process_;
};

// Starts travesa.exe with one argument (none when empty).
PROCESS_INFORMATION StartTravesa(const fs::path& argument) {
  std::wstring command_line = L"\"" + ProgramBeside(L"travesa.exe").wstring() + L"\"";
  if (!argument.empty()) command_line += L" \"" + argument.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    throw std::runtime_error("CreateProcessW");
  CloseHandle(process.hThread);
  return process;
}

HWND WaitForMainWindow() {
  for (DWORD waited = 0; waited < kProgramMs; waited += 100) {
    if (const HWND window = FindWindowA(platform::kMainWindowClassName, nullptr)) return window;
    Sleep(100);
  }
  return nullptr;
}

bool WaitUntilRestored(HWND window) {
  for (DWORD waited = 0; waited < kProgramMs; waited += 100) {
    if (!IsIconic(window)) return true;
    Sleep(100);
  }
  return false;
}

TEST(SingleCopy, ASecondTravesaBringsTheFirstForwardAndEnds) {
  test::ScratchDir home;
  test::ScratchDir data;
  test::ScopedEnv travesa_home("TRAVESA_HOME", home.path());
  test::WriteYaqFile(data.path() / "Granja.yaq", "G");

  const RunningTravesa first(StartTravesa({}).hProcess);
  const HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));

  const RunningTravesa second(StartTravesa(data.path() / "Granja.yaq").hProcess);
  ASSERT_EQ(WaitForSingleObject(second.Handle(), kProgramMs), WAIT_OBJECT_0);
  DWORD exit_code = 1;
  GetExitCodeProcess(second.Handle(), &exit_code);

  EXPECT_EQ(exit_code, 0u);
  EXPECT_TRUE(WaitUntilRestored(window));  // code 5 reached the first copy
  EXPECT_EQ(FindWindowA(platform::kMainWindowClassName, nullptr), window);
  EXPECT_EQ(WaitForSingleObject(first.Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(fs::exists(data.path() / "Granja.QRW"));  // the second copy's file is not imported
}

}  // namespace
}  // namespace travesa::app
