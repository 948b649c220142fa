#pragma once
// Runs the blocks of one file through a small pool of threads, in the way
// a parallel gzip does: the calling thread reads blocks and writes them out
// in their order, while the pool compresses or inflates them and computes
// their checksums. Every block is a zlib stream of its own, so the bytes
// written are the same whatever the number of threads. Memory stays at four
// blocks in flight per thread, whatever the size of the file, and within a
// byte budget, whatever the blocks a file declares: a buffer is as large as
// the blocks that arrive in it, not as the largest a header allows.
//
// With one thread no thread is started: each block is read, worked and
// written before the next is read, as a plain loop would do it. The pool's
// threads never take an interrupting signal (base/interrupt_cleanup.h).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "archive/block_codec.h"
#include "archive/format.h"
#include "archive/thread_setting.h"
#include "base/thread_sync.h"

namespace travesa::archive {

// One block on its way: the bytes read, the bytes to write, and what went
// wrong with it, thrown only when its turn to be written comes.
struct Block {
  // Makes `input` and `output` hold at least these many bytes; what they
  // held before is not kept. They only grow, at once to the pipeline's
  // capacity when it is that of a sound block, else at least twofold, so a
  // buffer settles after a few blocks at the size of the blocks it carries.
  void MakeRoom(std::size_t input_bytes, std::size_t output_bytes);
  // The bytes the buffers hold.
  std::size_t Held() const { return input.capacity() + output.capacity(); }

  std::vector<std::uint8_t> input;
  std::size_t input_size = 0;
  // Where the input lies in its file, for work that reads it itself.
  std::int64_t input_position = 0;
  std::vector<std::uint8_t> output;
  // The block's length field and checksum as stored in the archive.
  BlockHeader header;
  // The bytes the work produced: into `output`, or `input` itself when the
  // block passes unchanged.
  const std::uint8_t* result = nullptr;
  std::size_t result_size = 0;
  std::exception_ptr error;
  // The pipeline's capacity.
  std::size_t room_limit = 0;
};

class BlockPipeline {
 public:
  // The work done on each block, off the calling thread unless `threads` is
  // 1; it throws for a block that fails. Each thread has a codec of its own.
  // The buffers it uses were made large enough by `read` (Block::MakeRoom).
  using Work = std::function<void(Block& block, BlockCodec& codec)>;
  // `capacity`: the most bytes a block buffer may need to hold.
  BlockPipeline(unsigned threads, std::size_t capacity, Work work);
  // Waits for the blocks still being worked on.
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  std::size_t Capacity() const { return capacity_; }

  // Fills blocks with `read` until it returns false (it filled the last one)
  // or throws, and hands each block, once worked, to `write` in the order
  // read. A block's error, whether from `read` or the work, is thrown on
  // the calling thread once the blocks before it are written; the blocks
  // read ahead of it are dropped. `read` and `write` run on the calling
  // thread only.
  void Stream(const std::function<bool(Block&)>& read, const std::function<void(Block&)>& write);

  // The same, for a caller that takes the blocks when it needs them: Start
  // begins reading with `read`; each Next returns the next block in the
  // order read, once worked (nullptr after the last), and keeps it valid
  // until the next call. A block's error is thrown by the Next that reaches
  // it. Finish drops the blocks still in flight; it must come before the
  // pipeline goes or starts again.
  void Start(std::function<bool(Block&)> read);
  Block* Next();
  void Finish() { Drain(); }

 private:
  struct Slot {
    Block block;
    bool done = false;
  };

  // Reads into the free slots while `read_` has blocks and the buffers
  // are within their budget.
  void ReadAhead();
  // Hands the oldest slot back; its buffers go if the budget is passed.
  void Release();

  void WorkOn(Block& block, BlockCodec& codec) const;
  void Submit(Slot& slot);
  Slot& WaitOldest();
  // Drops the queued blocks and waits for those being worked on.
  void Drain();
  void WorkerLoop(BlockCodec& codec);
  void StopWorkers();

  std::size_t capacity_;
  Work work_;
  std::vector<Slot> slots_;
  // Ring of the slots in flight, oldest first.
  std::size_t oldest_ = 0;
  std::size_t in_flight_ = 0;
  std::function<bool(Block&)> read_;
  bool reading_ = false;
  // The oldest slot was handed out by Next and is still the caller's.
  bool holding_ = false;
  // What the buffers of every slot hold; counted on the calling thread,
  // the only one that sizes them.
  std::size_t held_ = 0;
  // The codec of the calling thread, which works the blocks itself when
  // the pool has no thread.
  std::unique_ptr<BlockCodec> own_codec_;

  base::Mutex mutex_;
  base::ConditionVariable work_ready_;
  base::ConditionVariable work_done_;
  std::deque<Slot*> queue_;
  std::size_t working_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Threads for the blocks of one archive: ArchiveThreads(wanted) when they
// are compressed, else 1, since a stored block needs only its checksum,
// which costs less than handing the block to another thread.
unsigned BlockThreads(bool compressed, unsigned wanted);

}  // namespace travesa::archive
