/*
 * Compares each point reached with the variable's value.
 */
#include <signal.h>

#include <atomic>
#include <optional>
#include <string>

#include "base/environment.h"
#include "base/stop_for_tests.h"

namespace travesa::base {

void StopHereForTests(std::string_view point) {
  static const std::optional<std::string> wanted = GetEnvironment(kStopForTestsVariable);
  static std::atomic<bool> stopped{false};
  // The exchange comes last, so that only a matching point uses up the single stop.
  if (!wanted || *wanted != point || stopped.exchange(true)) return;
  ::raise(SIGSTOP);
}

}  // namespace travesa::base
