// Confined to some cores (taskset, a container's CPU set, a Windows
// process's affinity mask), the archive starts one thread per core it may
// use, not per core of the machine.

#include <gtest/gtest.h>

#include "archive/block_pipeline.h"
#include "platform/usable_cores.h"
#ifdef _WIN32
#include "win32/confined_cores.h"
#else
#include "posix/confined_cores.h"
#endif

namespace travesa::archive::test {
namespace {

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
