// Confined to some cores (taskset, a container's CPU set), the archive
// starts one thread per core it may use, not per core of the machine.

#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "archive/block_pipeline.h"
#include "platform/usable_cores.h"

namespace travesa::archive::test {
namespace {

// The calling thread's cores (what sched_getaffinity reports for the
// process's own calls) narrowed to their first `count`, put back after.
class ConfinedCores {
 public:
  explicit ConfinedCores(int count) {
    CPU_ZERO(&before_);
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < count; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &narrowed);
        ++kept;
      }
    }
    confined_ = CPU_COUNT(&narrowed) == count && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
  }
  ~ConfinedCores() { sched_setaffinity(0, sizeof before_, &before_); }
  ConfinedCores(const ConfinedCores&) = delete;
  ConfinedCores& operator=(const ConfinedCores&) = delete;

  bool confined() const { return confined_; }

 private:
  cpu_set_t before_;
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
