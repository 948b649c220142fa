#include "platform/memory_reuse.h"

namespace travesa::platform {

// The C runtime's heap on Windows has no such setting; its large blocks are
// the system's own allocations either way.
void KeepFreedMemoryForReuse() {}

}  // namespace travesa::platform
