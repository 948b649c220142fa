#pragma once
// Narrows the cores the process may use for one test, and puts them back.

#include <sched.h>

namespace travesa::archive::test {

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

}  // namespace travesa::archive::test
