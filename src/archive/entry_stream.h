#pragma once
// The bytes of an archive's entry read as its blocks are checked and
// inflated, in order, from start to end: how the inner archive of a
// database file is read without writing it out first. Whatever the stream
// cannot deliver (a damaged block, fewer or more bytes than the entry
// declares) is damage of the whole file, thrown as Damaged by the read that
// meets it and by every read after it.

#include <cstdint>
#include <exception>
#include <functional>

#include "archive/archive_source.h"
#include "archive/format.h"

namespace travesa::archive {

class EntryStream : public ArchiveSource {
 public:
  // `read_blocks` fills each block of the entry in turn for `pipeline`,
  // which must outlive the stream.
  EntryStream(BlockPipeline& pipeline, std::function<bool(Block&)> read_blocks, FileEntry entry);
  ~EntryStream() override;
  EntryStream(const EntryStream&) = delete;
  EntryStream& operator=(const EntryStream&) = delete;

  std::int64_t Size() const override { return entry_.Size; }
  std::int64_t Position() const override { return position_; }
  bool ReadExact(void* data, std::size_t size) override;
  void Seek(std::int64_t position) override;
  bool Rewinds() const override { return false; }
  void TakePayload(Block& block, std::size_t size) override;
  bool LoadPayload(Block&) const override { return true; }
  void Finish() override;
  bool Failed() const override { return failure_ != nullptr; }

 private:
  // Makes the next bytes ready in `current_`; false at the end of the entry.
  bool Fill();
  [[noreturn]] void Fail(std::exception_ptr failure);

  BlockPipeline& pipeline_;
  FileEntry entry_;
  Block* current_ = nullptr;
  std::size_t taken_ = 0;  // bytes of current_ already read
  std::int64_t position_ = 0;
  std::int64_t delivered_ = 0;  // bytes of the blocks handed out so far
  bool ended_ = false;
  std::exception_ptr failure_;
};

}  // namespace travesa::archive
