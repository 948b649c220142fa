#include <cstdlib>  // names the C library, glibc or another

#include "platform/memory_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace travesa::platform {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Blocks up to the largest threshold glibc accepts come from the heap
  // rather than from a mapping of their own, which is unmapped when freed;
  // and the heap keeps up to this much free memory at its top.
  constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
  constexpr int kFreeMemoryKept = 256 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kFreeMemoryKept);
#endif
}

}  // namespace travesa::platform
