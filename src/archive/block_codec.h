#pragma once
// The deflate side of the format: every block payload is one complete zlib
// stream (or the bytes unchanged) and carries the CRC-32 of its payload.
// libdeflate writes and reads the streams: any conforming zlib stream will
// do, and zlib's own uncompress reads its streams back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace travesa::archive {

// The CRC-32 a block header holds for `size` payload bytes.
std::uint32_t BlockChecksum(const std::uint8_t* data, std::size_t size);

// Room for one block on either side of the codec: a compressed block may
// come out a little larger than the block it holds.
inline std::size_t BlockBufferCapacity(std::int32_t block_size) {
  const auto size = static_cast<std::size_t>(block_size);
  return size + size / 100;
}

// One compressor and one decompressor, kept for every block of a thread,
// without an allocation per block.
class BlockCodec {
 public:
  BlockCodec();
  ~BlockCodec();
  BlockCodec(const BlockCodec&) = delete;
  BlockCodec& operator=(const BlockCodec&) = delete;

  // Deflates `source` into at most `capacity` bytes of dest and returns the
  // length; `source_size` itself when the stream does not fit (the block is
  // then stored), nullopt when the compressor cannot be had.
  std::optional<std::size_t> Compress(const std::uint8_t* source, std::size_t source_size, std::uint8_t* dest,
                                      std::size_t capacity);
  // Inflates one whole stream into at most `capacity` bytes of dest and
  // returns the length; nullopt unless the stream is valid and ends there.
  std::optional<std::size_t> Uncompress(const std::uint8_t* source, std::size_t source_size,
                                        std::uint8_t* dest, std::size_t capacity);

 private:
  class Streams;
  std::unique_ptr<Streams> streams_;
};

}  // namespace travesa::archive
