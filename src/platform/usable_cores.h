#pragma once
// The processor cores this process may run on: all of the machine's, unless
// the process was confined to some (taskset, a container's CPU set, the
// Windows affinity mask). Work split across threads sizes itself by these,
// as threads beyond them only wait their turn.

namespace travesa::platform {

// At least 1.
unsigned UsableCores();

}  // namespace travesa::platform
