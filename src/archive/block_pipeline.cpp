#include "archive/block_pipeline.h"

#include <algorithm>

#include "base/interrupt_cleanup.h"

namespace travesa::archive {

namespace {

// Blocks in flight per thread: one being worked on and three waiting, so
// that a slow block at the head of the line leaves no thread idle.
constexpr std::size_t kBlocksPerThread = 4;

// The most the block buffers may hold before reading waits for blocks to be
// written: room for every slot of the largest pool with blocks of the size
// this program writes, so only blocks larger than a sound writer makes ever
// wait for it. One block is always let in, however large.
constexpr std::size_t kHeldBytesBudget = 16 * 1024 * 1024;

// A buffer takes at once the room of the largest block up to this size,
// which covers the blocks this program writes: their buffers are made once.
constexpr std::size_t kFirstRoom = 1024 * 1024;

// A larger buffer in place of `buffer`, when it holds fewer than `size`
// bytes: at least twice as large, within `limit`, so that blocks a little
// larger each time do not make a new buffer each time.
void Grow(std::vector<std::uint8_t>& buffer, std::size_t size, std::size_t limit) {
  if (buffer.size() >= size) return;
  const std::size_t grown = std::min(limit, std::max(2 * buffer.size(), kFirstRoom));
  std::vector<std::uint8_t>(std::max(size, grown)).swap(buffer);
}

}  // namespace

void Block::MakeRoom(std::size_t input_bytes, std::size_t output_bytes) {
  Grow(input, input_bytes, room_limit);
  Grow(output, output_bytes, room_limit);
}

BlockPipeline::BlockPipeline(unsigned threads, std::size_t capacity, Work work)
    : capacity_(capacity), work_(std::move(work)) {
  threads = std::clamp(threads, 1u, kMaxArchiveThreads);
  slots_.resize(threads == 1 ? 1 : threads * kBlocksPerThread);
  for (Slot& slot : slots_) slot.block.room_limit = capacity;
  own_codec_ = std::make_unique<BlockCodec>();
  if (threads == 1) return;
  // The codecs are made here, where running out of memory can still be
  // reported; a system that refuses more threads gets the work done with
  // those it gave, or on this thread.
  workers_.reserve(threads);
  // The workers start with the interrupting signals held, and keep them: a
  // signal is then handled on the calling thread, which writes nothing more
  // while the handler removes what it was writing.
  const base::InterruptsHeld held;
  try {
    for (unsigned i = 0; i < threads; ++i) {
      auto codec = std::make_unique<BlockCodec>();
      workers_.emplace_back([this, codec = std::move(codec)] { WorkerLoop(*codec); });
    }
  } catch (const std::system_error&) {
    // Fewer threads than asked for.
  } catch (...) {
    StopWorkers();
    throw;
  }
}

BlockPipeline::~BlockPipeline() { StopWorkers(); }

void BlockPipeline::StopWorkers() {
  {
    // Set under the lock so that a worker about to wait cannot miss the wake-up.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void BlockPipeline::Stream(const std::function<bool(Block&)>& read,
                           const std::function<void(Block&)>& write) {
  // Whatever ends the stream, no block is left in the pool's hands.
  struct DrainOnExit {
    BlockPipeline& pipeline;
    ~DrainOnExit() { pipeline.Drain(); }
  } drain_on_exit{*this};

  Start(read);
  while (Block* block = Next()) write(*block);
}

void BlockPipeline::Start(std::function<bool(Block&)> read) {
  read_ = std::move(read);
  reading_ = true;
}

void BlockPipeline::ReadAhead() {
  while (reading_ && in_flight_ < slots_.size() && (in_flight_ == 0 || held_ < kHeldBytesBudget)) {
    Slot& slot = slots_[(oldest_ + in_flight_) % slots_.size()];
    Block& block = slot.block;
    block.error = nullptr;
    block.result = nullptr;
    block.result_size = 0;
    const std::size_t held_before = block.Held();
    try {
      reading_ = read_(block);
    } catch (...) {
      block.error = std::current_exception();
      reading_ = false;
    }
    held_ = held_ - held_before + block.Held();
    ++in_flight_;
    Submit(slot);
  }
}

Block* BlockPipeline::Next() {
  if (holding_) Release();
  ReadAhead();
  if (in_flight_ == 0) return nullptr;
  Slot& slot = WaitOldest();
  holding_ = true;
  if (slot.block.error) std::rethrow_exception(slot.block.error);
  return &slot.block;
}

void BlockPipeline::Release() {
  holding_ = false;
  Block& block = slots_[oldest_].block;
  if (held_ > kHeldBytesBudget) {
    held_ -= block.Held();
    block.input = {};
    block.output = {};
  }
  oldest_ = (oldest_ + 1) % slots_.size();
  --in_flight_;
}

void BlockPipeline::WorkOn(Block& block, BlockCodec& codec) const {
  if (block.error) return;  // failed while being read
  try {
    work_(block, codec);
  } catch (...) {
    // Kept for Next to throw; an exception leaving a worker thread would end the program.
    block.error = std::current_exception();
  }
}

void BlockPipeline::Submit(Slot& slot) {
  if (workers_.empty()) {
    WorkOn(slot.block, *own_codec_);
    slot.done = true;
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // The flag may still be true from the slot's last use, and WaitOldest would then return a
    // block not yet worked on.
    slot.done = false;
    queue_.push_back(&slot);
  }
  work_ready_.notify_one();
}

BlockPipeline::Slot& BlockPipeline::WaitOldest() {
  Slot& slot = slots_[oldest_];
  std::unique_lock lock(mutex_);
  work_done_.wait(lock, [&] { return slot.done; });
  return slot;
}

void BlockPipeline::Drain() {
  std::unique_lock lock(mutex_);
  // Emptied first, so that workers take nothing new and the wait covers only blocks already in
  // their hands.
  queue_.clear();
  work_done_.wait(lock, [&] { return working_ == 0; });
  oldest_ = 0;
  in_flight_ = 0;
  reading_ = false;
  holding_ = false;
  read_ = nullptr;
}

void BlockPipeline::WorkerLoop(BlockCodec& codec) {
  std::unique_lock lock(mutex_);
  while (true) {
    work_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Slot& slot = *queue_.front();
    queue_.pop_front();
    ++working_;
    // Work runs unlocked so that other threads can go on; the slot is this worker's alone until
    // done is set.
    lock.unlock();
    WorkOn(slot.block, codec);
    lock.lock();
    --working_;
    slot.done = true;
    work_done_.notify_all();
  }
}

unsigned BlockThreads(bool compressed, unsigned wanted) { return compressed ? ArchiveThreads(wanted) : 1; }

}  // namespace travesa::archive
