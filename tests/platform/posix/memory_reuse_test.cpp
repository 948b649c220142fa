// After the programs' memory setting, a large block that is freed stays in
// the process for the next allocation instead of going back to the system.

#include "platform/memory_reuse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace travesa::platform::test {
namespace {

// Under the address sanitizer the heap is the sanitizer's own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(MemoryReuse, AFreedLargeBlockStaysWithTheProcess) {
  KeepFreedMemoryForReuse();
  // The size of a big table's records, above glibc's own mapping threshold.
  constexpr std::size_t kLarge = 20 * 1024 * 1024;
  void* block = std::malloc(kLarge);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kLarge);
  std::free(block);
  EXPECT_GE(mallinfo2().fordblks, kLarge);
}
#endif

}  // namespace
}  // namespace travesa::platform::test
