#include "base/stop_for_tests.h"

namespace travesa::base {

// The tests that stop the programs run on POSIX only.
void StopHereForTests(std::string_view) {}

}  // namespace travesa::base
