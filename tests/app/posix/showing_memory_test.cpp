// Showing a table's rows takes memory in proportion to a block and a row,
// not to the table: a table of more than 90 MB is printed by `table` (as
// text and as JSON) and by `show` (as CSV and as JSON) within a small bound.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "paradox/paradox.h"
#include "posix/cli_child.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

constexpr long kPeakLimitKb = 64 * 1024;
// Five rows of 374 bytes to a block: 48,000 blocks of the 65,535 a .DB holds.
constexpr std::int64_t kRows = 240'000;

// Big.DB in `folder`: a key and two long texts a row, written by our own
// engine, with an index on a text (an index file nearly as big as the
// table).
fs::path WriteBigTable(const fs::path& folder) {
  fs::create_directories(folder);
  paradox::Database db;
  db.Open(folder);
  db.CreateTable("Big.DB",
                 {{"Codigo", paradox::FieldType::Integer},
                  {"Nombre", paradox::FieldType::String, 250},
                  {"Nota", paradox::FieldType::String, 120}},
                 {{"", {"Codigo"}, true, true}, {"Nota", {"Nota"}}});
  auto& table = db.OpenTable("Big");
  const std::string name(240, 'n');
  const std::string note(110, 'x');
  for (std::int64_t i = 1; i <= kRows; ++i)
    table.Append({i, name + std::to_string(i), note + std::to_string(kRows - i)});
  db.Close();
  return folder / "Big.DB";
}

TEST(ShowingMemory, ATableOfAnySizeIsPrintedWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's heap is its own";
#endif
  test::ScratchDir dir;
  const fs::path table = WriteBigTable(dir / "tablas");
  ASSERT_GT(fs::file_size(table), 90u * 1024 * 1024);
  const fs::path file = dir / "Granja.qrw";
  archive::DatabaseFile::Pack(dir / "tablas", file, {});

  for (const std::vector<std::string>& args : {std::vector<std::string>{"table", table.string()},
                                               {"table", table.string(), "--json"},
                                               {"show", file.string(), "Big.DB", "--csv"},
                                               {"show", file.string(), "Big.DB", "--json"}}) {
    const pid_t child = test::StartCli(args, {{"TRAVESA_HOME", (dir / "home").string()}}, dir / "errors.txt");
    int status = -1;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0] << ' ' << args.back();
    EXPECT_LT(usage.ru_maxrss, kPeakLimitKb) << args[0] << ' ' << args.back();
  }
}

}  // namespace
}  // namespace travesa::app
