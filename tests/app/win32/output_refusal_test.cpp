// The outputs Windows itself refuses, named before a job makes anything:
// names it does not take, and a file another program holds.

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "app/job_outputs.h"
#include "app/messages.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

// No file is created here, so the answer rests on the names: characters that Windows forbids,
// device names in any letter case with or without an extension, and a dot at the end.
TEST(OutputRefusalOnWindows, ANameWindowsDoesNotTakeIsNamedAsSuch) {
  test::ScratchDir dir;
  const std::string source = base::PathUtf8(dir.path() / "MIXIT");
  for (const char* name : {"*.QRW", "Gr?nja.QRW", "a|b.QRW", "con", "CON.qrw", "Lpt1.QRW", "Granja.QRW."}) {
    const std::string output = base::PathUtf8(dir.path() / name);
    EXPECT_EQ(OutputRefusal(JobKind::ImportMixit, {{source, output}}),
              base::WithName(kOutputNameNotValid, output))
        << name;
  }
  // Near misses that must pass: "console" merely begins like a device name, and COM10 has one
  // digit too many. `Utf8Path` is needed for the ñ, which a plain narrow string would have read in
  // the ANSI code page.
  for (const char* name : {"Granja.QRW", "console.QRW", "COM10.QRW", "Año 2.QRW"}) {
    EXPECT_EQ(
        OutputRefusal(JobKind::ImportMixit, {{source, base::PathUtf8(dir.path() / base::Utf8Path(name))}}),
        std::nullopt)
        << name;
  }
}

TEST(OutputRefusalOnWindows, AnOutputAnotherProgramHoldsIsSaidToBeInUse) {
  test::ScratchDir dir;
  const fs::path database = dir.path() / u8"Año.QRW";
  test::WriteFile(database, "lo que sea");
  // Share mode 0 makes any other attempt to open the file fail, even one from this same process.
  const HANDLE held = CreateFileW(database.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string output = base::PathUtf8(database);

  // The answer is kept and the handle closed before the check, so the refusal is worked out while
  // the file is still held.
  const auto refusal = OutputRefusal(JobKind::ImportMixit, {{base::PathUtf8(dir.path() / "MIXIT"), output}});
  CloseHandle(held);

  EXPECT_EQ(refusal, base::WithName(kOutputInUse, output));
}

}  // namespace
}  // namespace travesa::app
