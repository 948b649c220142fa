// Confined to some cores by the process's affinity mask, the archive
// starts one thread per core it may use, not per core of the machine.

#include <windows.h>
#include <gtest/gtest.h>

#include "archive/block_pipeline.h"
#include "platform/usable_cores.h"

namespace travesa::archive::test {
namespace {

// The process's affinity mask narrowed to its first `count` cores, put back after.
class ConfinedCores {
 public:
  explicit ConfinedCores(int count) {
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &before_, &system)) return;
    DWORD_PTR narrowed = 0;
    int kept = 0;
    for (DWORD_PTR bit = 1; bit != 0 && kept < count; bit <<= 1) {
      if ((before_ & bit) != 0) {
        narrowed |= bit;
        ++kept;
      }
    }
    confined_ = kept == count && SetProcessAffinityMask(GetCurrentProcess(), narrowed);
  }
  ~ConfinedCores() {
    if (confined_) SetProcessAffinityMask(GetCurrentProcess(), before_);
  }
  ConfinedCores(const ConfinedCores&) = delete;
  ConfinedCores& operator=(const ConfinedCores&) = delete;

  bool confined() const { return confined_; }

 private:
  DWORD_PTR before_ = 0;
  bool confined_ = false;
};

class CoreMask : public ::testing::TestWithParam<int> {};

TEST_P(CoreMask, OneThreadPerCoreTheProcessMayUse) {
  const ConfinedCores confined(GetParam());
  if (!confined.confined()) GTEST_SKIP() << "fewer than " << GetParam() << " cores here";

  EXPECT_EQ(platform::UsableCores(), static_cast<unsigned>(GetParam()));
  EXPECT_EQ(ArchiveThreads(0), static_cast<unsigned>(GetParam()));
  EXPECT_EQ(BlockThreads(/*compressed=*/true, 0), static_cast<unsigned>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cores, CoreMask, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace travesa::archive::test
