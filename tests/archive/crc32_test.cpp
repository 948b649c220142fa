// The archive's CRC-32 gives zlib's value for every length and alignment,
// from any starting value, so blocks checked one way read back the other.

#include "archive/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace travesa::archive::test {
namespace {

std::uint32_t ZlibCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

TEST(Crc32, GivesZlibsValueForEveryLengthAlignmentAndStart) {
  std::mt19937 random(1234);
  std::vector<std::uint8_t> bytes(100006 + 64);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  // Lengths around the lane and fold sizes, and a whole block with its header.
  const std::vector<std::size_t> lengths = {0,   1,   3,    4,    15,   16,    17,     63,    64,
                                            65,  127, 128,  129,  143,  144,   191,    192,   255,
                                            256, 257, 1000, 4096, 4097, 65535, 100000, 100006};
  for (const std::uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
    for (const std::size_t length : lengths) {
      for (const std::size_t offset : {0, 1, 7, 8, 15, 33}) {
        const std::uint8_t* data = bytes.data() + offset;
        EXPECT_EQ(Crc32(start, data, length), ZlibCrc32(start, data, length))
            << "length " << length << ", offset " << offset << ", start " << start;
      }
    }
  }
}

TEST(Crc32, ContinuesAcrossPiecesAsOverTheWhole) {
  std::vector<std::uint8_t> bytes(300000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  const std::uint32_t whole = Crc32(0, bytes.data(), bytes.size());
  for (const std::size_t cut : {1, 100, 128, 99999, 200001}) {
    const std::uint32_t first = Crc32(0, bytes.data(), cut);
    EXPECT_EQ(Crc32(first, bytes.data() + cut, bytes.size() - cut), whole) << "cut at " << cut;
  }
}

// Runs of one byte are where a wrong folding factor cancels out least.
TEST(Crc32, PublishedCheckValueAndUniformRuns) {
  const std::vector<std::uint8_t> zeros(1000, 0x00);
  const std::vector<std::uint8_t> ones(1000, 0xFF);
  EXPECT_EQ(Crc32(0, zeros.data(), zeros.size()), ZlibCrc32(0, zeros.data(), zeros.size()));
  EXPECT_EQ(Crc32(0, ones.data(), ones.size()), ZlibCrc32(0, ones.data(), ones.size()));
  const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Crc32(0, check, sizeof check), 0xCBF43926u);  // the polynomial's published check value
}

}  // namespace
}  // namespace travesa::archive::test
