// The mutex and condition variable the archive's threads hand blocks
// through: a waiter wakes for the change it waits for, every time, and a
// held lock is held.

#include "base/thread_sync.h"

#include <gtest/gtest.h>

#include <thread>

namespace travesa::base {
namespace {

TEST(ThreadSync, TwoThreadsTakingTurnsEachSeeTheOthersEveryTurn) {
  constexpr int kTurns = 2000;
  Mutex mutex;
  ConditionVariable changed;
  int turn = 0;  // even: this thread's, odd: the other's
  int seen_by_other = 0;
  std::thread other([&] {
    for (int i = 0; i < kTurns; ++i) {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return turn % 2 == 1; });
      ++seen_by_other;
      ++turn;
      changed.notify_all();
    }
  });
  for (int i = 0; i < kTurns; ++i) {
    std::unique_lock lock(mutex);
    ++turn;
    changed.notify_one();
    changed.wait(lock, [&] { return turn % 2 == 0; });
  }
  other.join();
  EXPECT_EQ(seen_by_other, kTurns);
  EXPECT_EQ(turn, 2 * kTurns);
}

TEST(ThreadSync, AHeldMutexIsNotTakenByAnotherThread) {
  Mutex mutex;
  const std::lock_guard held(mutex);
  bool taken = true;
  std::thread([&] { taken = mutex.try_lock(); }).join();
  EXPECT_FALSE(taken);
}

TEST(ThreadSync, AFreedMutexIsTakenAgain) {
  Mutex mutex;
  { const std::lock_guard held(mutex); }
  bool taken = false;
  std::thread([&] {
    taken = mutex.try_lock();
    if (taken) mutex.unlock();
  }).join();
  EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace travesa::base
