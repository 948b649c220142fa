#pragma once
// A stop at a named point of a job, for the tests that interrupt the
// programs there: a test waits for the program to stop instead of guessing
// how long the job takes on its machine.

#include <string_view>

namespace travesa::base {

// Names the one point to stop at; read when a point is first reached.
inline constexpr char kStopForTestsVariable[] = "TRAVESA_TEST_STOP_AT";

// Stops the process with SIGSTOP the first time the point the variable
// names is reached, until a SIGCONT; does nothing anywhere else, nor on
// Windows, which has no such stop.
void StopHereForTests(std::string_view point);

}  // namespace travesa::base
