// Arbitrary bytes as the shared block the host fills and as the 12-byte
// messages that reach the window: every field read, the host's socket
// named, each message decoded and encoded again unchanged.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/local_message.h"
#include "platform/share_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace travesa::platform;
  std::vector<unsigned char> block(kShareBlockSize, 0);
  std::copy_n(data, std::min(size, block.size()), block.begin());
  ReadShortString(block, kLegacyFileOffset);
  ReadShortString(block, kDbFileOffset);
  HostWindowSocket(ReadHostWnd(block));
  for (std::size_t at = 0; at + kWindowMessageSize <= size; at += kWindowMessageSize) {
    std::array<unsigned char, kWindowMessageSize> bytes{};
    std::copy_n(data + at, kWindowMessageSize, bytes.begin());
    if (EncodeWindowMessage(DecodeWindowMessage(bytes)) != bytes) std::abort();
  }
  return 0;
}
