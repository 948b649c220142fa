/*
 * Deflates and inflates single blocks as zlib streams with libdeflate, and computes their
 * checksums. Each codec keeps its own compressor and decompressor, made at first use and then
 * reused for later blocks, so one that only reads never allocates a compressor. They hold working
 * state, so two threads must not use one codec at the same time.
 */
#include "archive/block_codec.h"

#include <libdeflate.h>

#include "archive/crc32.h"

namespace travesa::archive {

namespace {

// libdeflate's level 7 is its fastest whose files are no larger than zlib's
// level 6 on database tables (README, "Compression").
constexpr int kCompressionLevel = 7;

}  // namespace

// Starts from zero, so an empty payload has checksum 0.
std::uint32_t BlockChecksum(const std::uint8_t* data, std::size_t size) { return Crc32(0, data, size); }

class BlockCodec::Streams {
 public:
  ~Streams() {
    if (compressor_ != nullptr) libdeflate_free_compressor(compressor_);
    if (decompressor_ != nullptr) libdeflate_free_decompressor(decompressor_);
  }

  libdeflate_compressor* Compressor() {
    // A failed allocation leaves the pointer null, so the next block tries again.
    if (compressor_ == nullptr) compressor_ = libdeflate_alloc_compressor(kCompressionLevel);
    return compressor_;
  }

  libdeflate_decompressor* Decompressor() {
    if (decompressor_ == nullptr) decompressor_ = libdeflate_alloc_decompressor();
    return decompressor_;
  }

 private:
  libdeflate_compressor* compressor_ = nullptr;
  libdeflate_decompressor* decompressor_ = nullptr;
};

BlockCodec::BlockCodec() : streams_(std::make_unique<Streams>()) {}

// Defined here because unique_ptr needs the complete Streams to delete it.
BlockCodec::~BlockCodec() = default;

std::optional<std::size_t> BlockCodec::Compress(const std::uint8_t* source, std::size_t source_size,
                                                std::uint8_t* dest, std::size_t capacity) {
  libdeflate_compressor* compressor = streams_->Compressor();
  if (compressor == nullptr) return std::nullopt;
  const std::size_t size = libdeflate_zlib_compress(compressor, source, source_size, dest, capacity);
  // Zero: the stream does not fit, so the block is stored.
  return size == 0 ? source_size : size;
}

std::optional<std::size_t> BlockCodec::Uncompress(const std::uint8_t* source, std::size_t source_size,
                                                  std::uint8_t* dest, std::size_t capacity) {
  libdeflate_decompressor* decompressor = streams_->Decompressor();
  if (decompressor == nullptr) return std::nullopt;
  std::size_t size = 0;
  // Passing `&size` lets a stream fill less than `capacity`; with a null pointer libdeflate would
  // accept only output of exactly that length.
  if (libdeflate_zlib_decompress(decompressor, source, source_size, dest, capacity, &size) !=
      LIBDEFLATE_SUCCESS) {
    return std::nullopt;
  }
  return size;
}

}  // namespace travesa::archive
