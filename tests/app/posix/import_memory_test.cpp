// An import takes memory in proportion to the values it holds, at most
// kBytesPerValue a value beyond a fixed part: a legacy file of a million
// values is imported within that bound.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "archive/thread_setting.h"
#include "posix/cli_child.h"
#include "samples/generated_yaq.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

constexpr long kFixedKb = 16 * 1024;  // the program, its tables and the packing threads
constexpr long kBytesPerValue = 64;
constexpr int kIngredients = 5000;
constexpr int kNutrients = 200;  // every value of every ingredient lands in Val.DB

TEST(ImportMemory, AMillionValuesAreImportedWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's heap is its own";
#endif
  test::ScratchDir dir;
  const fs::path source = dir / "Granja.YAQ";
  test::WriteFile(source, test::GeneratedYaq(kIngredients, kNutrients));
  const fs::path output = dir / "Granja.qrw";
  const pid_t child = test::StartCli({"import-yaq", source.string(), "-o", output.string()},
                                     {{archive::kThreadsVariable, "2"},
                                      {"TRAVESA_HOME", (dir / "home").string()},
                                      {"TMPDIR", dir.path().string()}},
                                     dir / "errors.txt");
  int status = -1;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::ReadFile(dir / "errors.txt");
  EXPECT_TRUE(fs::exists(output));
  constexpr long kValues = static_cast<long>(kIngredients) * kNutrients;
  EXPECT_LT(usage.ru_maxrss, kFixedKb + kValues * kBytesPerValue / 1024) << "KB at the peak";
}

}  // namespace
}  // namespace travesa::app
