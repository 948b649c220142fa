// travesa.exe run as a script runs it: --version prints the version and
// ends, and an unattended run imports its file and ends with the job's
// exit code.

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "sample_sources.h"
#include "testing/scoped_env.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kProgramMs = 120'000;  // a limit against hanging, not a speed check

struct ProgramRun {
  bool ended = false;
  DWORD exit_code = 0;
  std::string out;  // standard output and standard error together
};

// Runs travesa.exe with one argument, its output through a pipe.
ProgramRun Travesa(const fs::path& argument) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path program = fs::path(std::wstring(self, length)).parent_path() / L"travesa.exe";
  std::wstring command_line = L"\"" + program.wstring() + L"\" \"" + argument.wstring() + L"\"";
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) throw std::runtime_error("CreatePipe");
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(write_end);
  if (!started) throw std::runtime_error("CreateProcessW");
  ProgramRun run;
  run.ended = WaitForSingleObject(process.hProcess, kProgramMs) == WAIT_OBJECT_0;
  if (!run.ended) TerminateProcess(process.hProcess, 99);
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) run.out.append(buffer, got);
  CloseHandle(read_end);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return run;
}

TEST(TravesaProgram, VersionPrintsBothVersionsAndEnds) {
  const ProgramRun run = Travesa(L"--version");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  // A Windows program's text output ends its lines with CR LF.
  EXPECT_EQ(run.out, "Travesa " TRAVESA_VERSION " (para Quorel v1.02F9)\r\n");
}

TEST(TravesaProgram, AnUnattendedRunEndsWithItsJobsExitCode) {
  struct Case {
    const char* file;
    DWORD exit_code;
  };
  test::ScratchDir home;
  test::ScratchDir data;
  const test::ScopedEnv travesa_home("TRAVESA_HOME", home.path());
  const test::ScopedEnv unattended("TRAVESA_UNATTENDED", "1");
  test::WriteYaqFile(data.path() / "Granja.yaq", "G");
  for (const Case& c : {Case{"Granja.yaq", 0}, Case{"NoExiste.yaq", 1}}) {
    const ProgramRun run = Travesa(data.path() / c.file);
    ASSERT_TRUE(run.ended) << c.file << ": the window stayed open";
    EXPECT_EQ(run.exit_code, c.exit_code) << c.file << run.out;
  }
  EXPECT_TRUE(fs::exists(data.path() / "Granja.QRW"));
}

}  // namespace
}  // namespace travesa::app
