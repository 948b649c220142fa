// An interrupting signal never lands on a worker of the block pool: there
// it would let the calling thread go on writing files while the handler
// removes them.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "archive/block_pipeline.h"

namespace travesa::archive::test {
namespace {

constexpr int kBlocks = 20;
constexpr int kInterruptingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// How many of them the calling thread holds back.
int InterruptingSignalsHeld() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  int held = 0;
  for (int signal : kInterruptingSignals) held += sigismember(&mask, signal) == 1 ? 1 : 0;
  return held;
}

TEST(BlockPipelineSignals, TheWorkersHoldTheInterruptingSignalsAndTheCallingThreadDoesNot) {
  ASSERT_EQ(InterruptingSignalsHeld(), 0);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> worked_elsewhere{0};
  std::atomic<int> worked_with_signals_held{0};
  BlockPipeline pipeline(4, 16, [&](Block& block, BlockCodec&) {
    if (std::this_thread::get_id() != caller) ++worked_elsewhere;
    if (InterruptingSignalsHeld() == 3) ++worked_with_signals_held;
    block.result = block.input.data();
    block.result_size = 1;
  });

  EXPECT_EQ(InterruptingSignalsHeld(), 0);
  int next = 0;
  pipeline.Stream([&](Block&) { return ++next < kBlocks; }, [](Block&) {});
  EXPECT_EQ(worked_elsewhere.load(), kBlocks);
  EXPECT_EQ(worked_with_signals_held.load(), kBlocks);
}

}  // namespace
}  // namespace travesa::archive::test
