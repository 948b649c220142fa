#pragma once
// Narrows the cores the process may use for one test, and puts them back.

#include <windows.h>

namespace travesa::archive::test {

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

}  // namespace travesa::archive::test
