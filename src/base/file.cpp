#include "base/file.h"

namespace travesa::base {

bool File::ReadExactAt(std::int64_t offset, void* data, std::size_t size) {
  auto* out = static_cast<char*>(data);
  while (size > 0) {
    const std::ptrdiff_t n = ReadSomeAt(offset, out, size);
    if (n <= 0) return false;
    out += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace travesa::base
