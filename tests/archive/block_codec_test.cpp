// The blocks the archive writes are zlib streams that zlib's own uncompress
// reads back, and the archive reads the streams zlib writes at any level,
// so files of either kind open in both.

#include "archive/block_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "archive_fixture.h"
#include "testing/same_bytes.h"

namespace travesa::archive::test {
namespace {

// The round-trip tests give the inflater exactly this much room, so no case of Blocks() may be
// longer.
constexpr std::int32_t kBlockSize = 100000;

struct BlockCase {
  const char* name;
  std::string bytes;
};

// Each case must come out of Compress smaller than it went in, which the writing test asserts, so
// a wholly random block cannot be added. HalfRandom keeps 50,000 compressible bytes beside 50,000
// random ones for that reason.
std::vector<BlockCase> Blocks() {
  return {{"TableRows", TableLikeBytes(kBlockSize)},
          {"ShortRows", TableLikeBytes(37)},
          {"HalfRandom", TableLikeBytes(kBlockSize / 2) + RandomBytes(kBlockSize / 2, 3)},
          {"OneByteRepeated", std::string(kBlockSize, 'x')}};
}

// The pointer is good only while the string lives and keeps its buffer, so no temporary may be
// passed beyond the call that uses it.
const auto* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

TEST(BlockCodec, ZlibsUncompressReadsEveryBlockItWrites) {
  // One codec and one stream buffer serve all the cases, so a block that left something behind
  // would spoil the next.
  BlockCodec codec;
  std::string stream(BlockBufferCapacity(kBlockSize), '\0');
  for (const BlockCase& block : Blocks()) {
    const auto size = codec.Compress(Bytes(block.bytes), block.bytes.size(),
                                     reinterpret_cast<std::uint8_t*>(stream.data()), stream.size());
    ASSERT_TRUE(size.has_value()) << block.name;
    ASSERT_LT(*size, block.bytes.size()) << block.name;
    std::string inflated(kBlockSize, '\0');
    // zlib reads the room from this variable and writes the inflated size back, so it is set anew
    // for each block. For ShortRows it goes from 100,000 to 37, and the resize below trims the
    // buffer before the comparison.
    uLongf inflated_size = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflated_size, Bytes(stream), *size),
              Z_OK)
        << block.name;
    inflated.resize(inflated_size);
    EXPECT_TRUE(travesa::test::SameBytes(inflated, block.bytes)) << block.name;
  }
}

TEST(BlockCodec, ReadsTheStreamsZlibWritesAtEveryLevel) {
  BlockCodec codec;
  for (const BlockCase& block : Blocks()) {
    for (const int level : {1, 6, 9}) {
      // compressBound gives the worst-case size, so compress2 cannot run out of room at any level.
      std::string stream(compressBound(block.bytes.size()), '\0');
      uLongf stream_size = stream.size();
      ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &stream_size, Bytes(block.bytes),
                          block.bytes.size(), level),
                Z_OK);
      std::string inflated(kBlockSize, '\0');
      const auto size = codec.Uncompress(Bytes(stream), stream_size,
                                         reinterpret_cast<std::uint8_t*>(inflated.data()), inflated.size());
      ASSERT_TRUE(size.has_value()) << block.name << " at level " << level;
      inflated.resize(*size);
      EXPECT_TRUE(travesa::test::SameBytes(inflated, block.bytes)) << block.name << " at level " << level;
    }
  }
}

TEST(BlockCodec, RefusesAStreamLongerThanTheRoomGiven) {
  BlockCodec codec;
  const std::string bytes = TableLikeBytes(kBlockSize);
  std::string stream(compressBound(bytes.size()), '\0');
  uLongf stream_size = stream.size();
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &stream_size, Bytes(bytes), bytes.size(), 6),
            Z_OK);
  // One byte short: 99,999 bytes of room for a stream that inflates to 100,000. The result must be
  // empty, not the part that fits.
  std::string inflated(kBlockSize - 1, '\0');
  EXPECT_FALSE(codec.Uncompress(Bytes(stream), stream_size, reinterpret_cast<std::uint8_t*>(inflated.data()),
                                inflated.size()));
}

}  // namespace
}  // namespace travesa::archive::test
