#pragma once
// Where the bytes of an archive come from: a file, which can be read
// anywhere, or the inflated blocks of another archive's entry, read once
// from start to end as they come (see EntryStream). The reader walks both
// alike.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/block_pipeline.h"
#include "archive/file_stream.h"

namespace travesa::archive {

class ArchiveSource {
 public:
  virtual ~ArchiveSource() = default;

  // The bytes the source holds (for a stream: the size its entry declares).
  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  // False when fewer than `size` bytes are left.
  virtual bool ReadExact(void* data, std::size_t size) = 0;
  // Moves to `position`; a stream moves only forward, reading what it passes.
  virtual void Seek(std::int64_t position) = 0;
  // True when the source can be read again from its start.
  virtual bool Rewinds() const = 0;

  // Takes the payload of a block, `size` bytes at the position, into
  // `block`: read at once, or noted so that LoadPayload reads it on a worker.
  virtual void TakePayload(Block& block, std::size_t size) = 0;
  // Makes `block.input` hold the payload TakePayload took; false when it
  // cannot be read. Safe on several threads at once.
  virtual bool LoadPayload(Block& block) const = 0;

  // Called once the archive's entries are walked: a stream reads and checks
  // the rest of its entry.
  virtual void Finish() {}
  // True once the source itself failed: the archive, not one of its files,
  // is damaged, and nothing more can be read.
  virtual bool Failed() const { return false; }
};

// An archive file.
class FileSource : public ArchiveSource {
 public:
  explicit FileSource(std::unique_ptr<FileStream> stream) : stream_(std::move(stream)) {}

  std::int64_t Size() const override { return stream_->Size(); }
  std::int64_t Position() const override { return stream_->Position(); }
  bool ReadExact(void* data, std::size_t size) override { return stream_->ReadExact(data, size); }
  void Seek(std::int64_t position) override { stream_->Seek(position); }
  bool Rewinds() const override { return true; }
  // The payload is read by the pool, which keeps the writing thread free.
  void TakePayload(Block& block, std::size_t size) override {
    block.input_size = size;
    block.input_position = stream_->Position();
    stream_->Seek(block.input_position + static_cast<std::int64_t>(size));
  }
  bool LoadPayload(Block& block) const override {
    return stream_->ReadExactAt(block.input_position, block.input.data(), block.input_size);
  }

 private:
  std::unique_ptr<FileStream> stream_;
};

}  // namespace travesa::archive
