#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/usable_cores.h"

namespace travesa::platform {

unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&allowed), 1));
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace travesa::platform
