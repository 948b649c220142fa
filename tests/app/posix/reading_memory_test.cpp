// Reading a database file takes memory in proportion to what it holds, not
// to what its headers declare: a small file that declares the largest
// blocks is checked, listed and unpacked within a small bound, on as many
// threads as the program ever starts.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/format.h"
#include "archive/messages.h"
#include "archive/thread_setting.h"
#include "base/little_endian.h"
#include "posix/cli_child.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

constexpr long kPeakLimitKb = 128 * 1024;

struct Reading {
  int status = -1;
  long peak_kb = 0;
  std::string errors;
};

// Runs travesa-cli with `args` on the most archive threads it starts.
Reading RunCli(const std::vector<std::string>& args, const fs::path& scratch) {
  const pid_t child =
      test::StartCli(args,
                     {{archive::kThreadsVariable, std::to_string(archive::kMaxArchiveThreads)},
                      {"TRAVESA_HOME", (scratch / "home").string()},
                      {"TMPDIR", scratch.string()}},
                     scratch / "errors.txt");
  Reading reading;
  rusage usage{};
  if (child < 0 || wait4(child, &reading.status, 0, &usage) != child) return reading;
  reading.peak_kb = usage.ru_maxrss;
  reading.errors = test::ReadFile(scratch / "errors.txt");
  return reading;
}

struct FileCase {
  const char* name;
  std::int32_t block_size;  // of both archives
  std::int64_t zeros;       // bytes of a file that fills whole blocks
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// A database file whose outer and inner archives declare `block_size`,
// holding a small table and `zeros` bytes of zeros: a few kilobytes on
// disk whatever it declares.
fs::path WriteDatabaseFile(const test::ScratchDir& dir, const FileCase& c) {
  const fs::path folder = dir / "tablas";
  fs::create_directories(folder);
  test::WriteFile(folder / "Insumos.DB", std::string(5000, 'i'));
  if (c.zeros > 0) test::WriteFile(folder / "Val.DB", std::string(static_cast<std::size_t>(c.zeros), '\0'));
  const fs::path inner = dir / "inner.tmp";
  archive::ArchiveWriter(inner, {c.block_size, /*compressed=*/false, /*solid=*/false}, {}).AddFolder(folder);
  const fs::path file = dir / "Granja.qrw";
  archive::ArchiveWriter outer(file, {c.block_size, /*compressed=*/true, /*solid=*/true}, {});
  EXPECT_TRUE(outer.AddFile(inner, "inner.tmp"));
  return file;
}

class ReadingMemory : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadingMemory, StaysSmallWhateverTheBlockSizeDeclared) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's heap is its own";
#endif
  const FileCase& c = GetParam();
  test::ScratchDir dir;
  const fs::path file = WriteDatabaseFile(dir, c);
  ASSERT_LT(fs::file_size(file), 1024u * 1024u);

  for (const std::vector<std::string>& args : {std::vector<std::string>{"verify", file.string()},
                                               {"list", file.string()},
                                               {"unpack", file.string(), (dir / "out").string()}}) {
    const Reading reading = RunCli(args, dir.path());
    EXPECT_TRUE(WIFEXITED(reading.status) && WEXITSTATUS(reading.status) == 0) << args[0] << reading.errors;
    EXPECT_LT(reading.peak_kb, kPeakLimitKb) << args[0];
  }
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "out" / "Insumos.DB"), std::string(5000, 'i')));
  if (c.zeros > 0) {
    EXPECT_EQ(fs::file_size(dir / "out" / "Val.DB"), static_cast<std::uintmax_t>(c.zeros));
  }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, ReadingMemory,
                         ::testing::Values(FileCase{"Smallest", 1024, 0}, FileCase{"Written", 100000, 300000},
                                           FileCase{"FourMiBOfSmallFiles", 4 * 1024 * 1024, 0},
                                           FileCase{"LargestOfSmallFiles", 16 * 1024 * 1024, 0},
                                           FileCase{"LargestFilled", 16 * 1024 * 1024, 40 * 1024 * 1024}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                           return std::string(info.param.name);
                         });

// Found by fuzzing: 2,617 bytes whose header declares 16 MiB blocks.
TEST(ReadingMemory, AFoundFileIsRefusedWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's heap is its own";
#endif
  test::ScratchDir dir;
  const std::string file = TRAVESA_SOURCE_DIR "/fuzz/corpus/fuzz_archive/header-block-size-16mib.qrw";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify", file}, {"list", file}, {"unpack", file, (dir / "out").string()}}) {
    const Reading reading = RunCli(args, dir.path());
    EXPECT_TRUE(WIFEXITED(reading.status) && WEXITSTATUS(reading.status) == 1) << args[0];
    EXPECT_NE(reading.errors.find(archive::messages::kBadCrc), std::string::npos)
        << args[0] << reading.errors;
    EXPECT_LT(reading.peak_kb, kPeakLimitKb) << args[0];
  }
  EXPECT_FALSE(fs::exists(dir / "out"));
}

// An inner archive whose comment claims 1.5 GB, inside an entry that
// declares 2 GB: only the bytes its blocks deliver can be read.
TEST(ReadingMemory, ALengthFieldLargerThanAnyWriterMakesIsRefusedWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's heap is its own";
#endif
  constexpr std::uint32_t kClaimed = 1536u * 1024 * 1024;
  constexpr std::size_t kCommentLengthAt = 269;
  constexpr std::size_t kEntrySizeAfterName = 25;
  test::ScratchDir dir;
  fs::create_directories(dir / "tablas");
  test::WriteFile(dir / "tablas" / "Insumos.DB", "tabla");
  const fs::path inner = dir / "inner.tmp";
  archive::ArchiveWriter(inner, {100000, false, false}, {}).AddFolder(dir / "tablas");
  std::string bytes = test::ReadFile(inner);
  base::PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data() + kCommentLengthAt), kClaimed);
  test::WriteFile(inner, bytes);
  const fs::path file = dir / "Granja.qrw";
  {
    archive::ArchiveWriter outer(file, {100000, true, true}, {});
    ASSERT_TRUE(outer.AddFile(inner, "inner.tmp"));
  }
  bytes = test::ReadFile(file);
  const std::size_t size_at =
      archive::kHeaderFixedSize + 4 + std::string("inner.tmp").size() + kEntrySizeAfterName;
  base::PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data() + size_at), 0x7fff0000);
  test::WriteFile(file, bytes);

  const Reading reading = RunCli({"list", file.string()}, dir.path());

  EXPECT_TRUE(WIFEXITED(reading.status) && WEXITSTATUS(reading.status) == 1) << reading.errors;
  EXPECT_NE(reading.errors.find(archive::messages::kBadCrc), std::string::npos) << reading.errors;
  EXPECT_LT(reading.peak_kb, kPeakLimitKb);
}

}  // namespace
}  // namespace travesa::app
