// A database file another program holds open without sharing it: the
// archive says so instead of failing without a reason.

#include <windows.h>
#include <gtest/gtest.h>

#include "archive/database_file.h"
#include "archive/errors.h"
#include "archive_fixture.h"
#include "base/utf8_path.h"
#include "testing/scratch_dir.h"

namespace travesa::archive::test {
namespace {

namespace fs = std::filesystem;
using travesa::test::ScratchDir;
using travesa::test::WriteFile;

// Holds `file` open as a program that lets nobody else in would.
class HeldFile {
 public:
  explicit HeldFile(const fs::path& file)
      : handle_(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() { CloseHandle(handle_); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

std::string InUse(const fs::path& file) {
  return "El archivo " + base::PathUtf8(file) + " está siendo usado por otro programa";
}

TEST(HeldFile, ReadingOrReplacingItNamesTheOtherProgram) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / "a.db", TableLikeBytes(1000));
  const fs::path file = dir.path() / u8"Año.qrw";
  ASSERT_TRUE(Pack(dir / "in", file));
  const HeldFile held(file);
  ASSERT_TRUE(held.held());

  EXPECT_EQ(MessageOf([&] { DatabaseFile(file, OnTestThreads()); }), InUse(file));
  EXPECT_EQ(MessageOf([&] { Pack(dir / "in", file); }), InUse(file));
}

}  // namespace
}  // namespace travesa::archive::test
