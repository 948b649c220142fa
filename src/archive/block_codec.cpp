#include "archive/block_codec.h"

#include <zlib.h>

#include "archive/crc32.h"

namespace travesa::archive {

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

}  // namespace

std::uint32_t BlockChecksum(const std::uint8_t* data, std::size_t size) { return Crc32(0, data, size); }

class BlockCodec::Streams {
 public:
  ~Streams() {
    if (deflate_ready_) deflateEnd(&deflate_);
    if (inflate_ready_) inflateEnd(&inflate_);
  }

  // Z_OK, Z_BUF_ERROR when the stream does not fit in dest, or another zlib error.
  int Compress(const std::uint8_t* source, std::size_t source_size, std::uint8_t* dest,
               std::size_t& dest_size) {
    if (!deflate_ready_) {
      deflate_ = z_stream{};
      if (deflateInit2(&deflate_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel,
                       Z_DEFAULT_STRATEGY) != Z_OK) {
        return Z_STREAM_ERROR;
      }
      deflate_ready_ = true;
    } else if (deflateReset(&deflate_) != Z_OK) {
      return Z_STREAM_ERROR;
    }
    deflate_.next_in = const_cast<Bytef*>(source);
    deflate_.avail_in = static_cast<uInt>(source_size);
    deflate_.next_out = dest;
    deflate_.avail_out = static_cast<uInt>(dest_size);
    const int result = deflate(&deflate_, Z_FINISH);
    dest_size = deflate_.total_out;
    if (result == Z_STREAM_END) return Z_OK;
    return result == Z_OK || result == Z_BUF_ERROR ? Z_BUF_ERROR : result;
  }

  bool Uncompress(const std::uint8_t* source, std::size_t source_size, std::uint8_t* dest,
                  std::size_t& dest_size) {
    if (!inflate_ready_) {
      inflate_ = z_stream{};
      if (inflateInit2(&inflate_, kWindowBits) != Z_OK) return false;
      inflate_ready_ = true;
    } else if (inflateReset(&inflate_) != Z_OK) {
      return false;
    }
    inflate_.next_in = const_cast<Bytef*>(source);
    inflate_.avail_in = static_cast<uInt>(source_size);
    inflate_.next_out = dest;
    inflate_.avail_out = static_cast<uInt>(dest_size);
    const int result = inflate(&inflate_, Z_FINISH);
    dest_size = inflate_.total_out;
    return result == Z_STREAM_END;
  }

 private:
  z_stream deflate_{};
  z_stream inflate_{};
  bool deflate_ready_ = false;
  bool inflate_ready_ = false;
};

BlockCodec::BlockCodec() : streams_(std::make_unique<Streams>()) {}

BlockCodec::~BlockCodec() = default;

std::optional<std::size_t> BlockCodec::Compress(const std::uint8_t* source, std::size_t source_size,
                                                std::uint8_t* dest, std::size_t capacity) {
  std::size_t size = capacity;
  const int result = streams_->Compress(source, source_size, dest, size);
  if (result == Z_BUF_ERROR) return source_size;
  if (result != Z_OK) return std::nullopt;
  return size;
}

std::optional<std::size_t> BlockCodec::Uncompress(const std::uint8_t* source, std::size_t source_size,
                                                  std::uint8_t* dest, std::size_t capacity) {
  std::size_t size = capacity;
  if (!streams_->Uncompress(source, source_size, dest, size)) return std::nullopt;
  return size;
}

}  // namespace travesa::archive
