#pragma once
// A mutex and a condition variable for threads that hand each other work
// block by block. On POSIX systems they are the C++ library's. On Windows
// they are the system's slim lock and condition variable: MinGW's C++
// library waits and wakes through kernel semaphores, a call into the system
// each time (under Wine a round trip to its server, which makes a hand-off
// six times as slow).

#include <mutex>
#ifndef _WIN32
#include <condition_variable>
#endif

namespace travesa::base {

#ifdef _WIN32

// Locked by std::lock_guard and std::unique_lock; not recursive.
class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock();
  void unlock();
  bool try_lock();

 private:
  friend class ConditionVariable;
  void* lock_ = nullptr;  // an SRWLOCK, free while null
};

class ConditionVariable {
 public:
  ConditionVariable() = default;
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  // Unlocks `lock` while waiting for a notification (or a spurious wake).
  void wait(std::unique_lock<Mutex>& lock);
  template <class Predicate>
  void wait(std::unique_lock<Mutex>& lock, Predicate ready) {
    while (!ready()) wait(lock);
  }
  void notify_one();
  void notify_all();

 private:
  void* condition_ = nullptr;  // a CONDITION_VARIABLE, none waiting while null
};

#else

using Mutex = std::mutex;
using ConditionVariable = std::condition_variable;

#endif

}  // namespace travesa::base
