// The block pool: blocks come out in the order they were read whatever the
// order the threads finish them in, and a failed block stops the stream
// only once every block before it is written.

#include "archive/block_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/usable_cores.h"

namespace travesa::archive::test {
namespace {

constexpr int kBlocks = 20;

struct StreamCase {
  std::string name;
  unsigned threads;
  int read_fails_at;  // -1: never
  int work_fails_at;  // -1: never
};

// Failures name the case, not its bytes.
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class BlockStream : public testing::TestWithParam<StreamCase> {};

// Each block carries its number; the work puts it into the output, taking
// longer for even blocks so that several threads finish them out of order.
BlockPipeline MakePipeline(const StreamCase& c) {
  return BlockPipeline(c.threads, 16, [c](Block& block, BlockCodec&) {
    const int number = block.input[0];
    if (number % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (number == c.work_fails_at) throw std::runtime_error("work " + std::to_string(number));
    block.output[0] = static_cast<std::uint8_t>(number + 100);
    block.result = block.output.data();
    block.result_size = 1;
  });
}

// Streams the blocks 0..kBlocks-1; returns the numbers written and the
// message of the error that stopped the stream.
std::pair<std::vector<int>, std::string> StreamAll(BlockPipeline& pipeline, int read_fails_at) {
  std::vector<int> written;
  int next = 0;
  try {
    pipeline.Stream(
        [&](Block& block) {
          if (next == read_fails_at) throw std::runtime_error("read " + std::to_string(next));
          block.MakeRoom(1, 1);
          block.input[0] = static_cast<std::uint8_t>(next++);
          return next < kBlocks;
        },
        [&](Block& block) { written.push_back(block.result[0] - 100); });
  } catch (const std::exception& error) {
    return {written, error.what()};
  }
  return {written, ""};
}

TEST_P(BlockStream, WritesInReadOrderUpToTheFirstFailedBlock) {
  const StreamCase& c = GetParam();
  BlockPipeline pipeline = MakePipeline(c);
  const auto [written, error] = StreamAll(pipeline, c.read_fails_at);

  int stop = kBlocks;
  std::string expected_error;
  if (c.read_fails_at >= 0) {
    stop = c.read_fails_at;
    expected_error = "read " + std::to_string(stop);
  }
  if (c.work_fails_at >= 0 && c.work_fails_at < stop) {
    stop = c.work_fails_at;
    expected_error = "work " + std::to_string(stop);
  }
  std::vector<int> expected;
  for (int i = 0; i < stop; ++i) expected.push_back(i);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(error, expected_error);

  // The pool is ready for the next file, the failed one leaving nothing behind.
  const auto [again, no_error] = StreamAll(pipeline, -1);
  if (c.work_fails_at < 0) {
    EXPECT_EQ(again.size(), static_cast<std::size_t>(kBlocks));
    EXPECT_EQ(no_error, "");
  } else {
    EXPECT_EQ(again.size(), static_cast<std::size_t>(c.work_fails_at));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockStream,
                         testing::Values(StreamCase{"OneThreadAllBlocks", 1, -1, -1},
                                         StreamCase{"FourThreadsAllBlocks", 4, -1, -1},
                                         StreamCase{"OneThreadReadFails", 1, 7, -1},
                                         StreamCase{"FourThreadsReadFails", 4, 7, -1},
                                         StreamCase{"OneThreadWorkFails", 1, -1, 5},
                                         StreamCase{"FourThreadsWorkFails", 4, -1, 5},
                                         StreamCase{"FourThreadsFirstBlockFails", 4, -1, 0},
                                         StreamCase{"FourThreadsWorkFailsBeforeRead", 4, 9, 4},
                                         StreamCase{"FourThreadsReadFailsBeforeWork", 4, 3, 8}),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

struct ThreadSetting {
  std::string name;
  const char* value;  // nullptr: unset
  unsigned expected;  // 0: one per core
};

// Failures name the case, not its bytes.
void PrintTo(const ThreadSetting& c, std::ostream* out) { *out << c.name; }

class ArchiveThreadSetting : public testing::TestWithParam<ThreadSetting> {};

TEST_P(ArchiveThreadSetting, IsTakenWhenItIsAPositiveNumber) {
  const std::optional<std::string> setting =
      GetParam().value ? std::optional<std::string>(GetParam().value) : std::nullopt;
  const unsigned cores = std::min(platform::UsableCores(), kMaxArchiveThreads);
  EXPECT_EQ(ArchiveThreads(ThreadsFromSetting(setting)),
            GetParam().expected == 0 ? cores : GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ArchiveThreadSetting,
                         testing::Values(ThreadSetting{"Unset", nullptr, 0}, ThreadSetting{"One", "1", 1},
                                         ThreadSetting{"Three", "3", 3}, ThreadSetting{"Zero", "0", 0},
                                         ThreadSetting{"Negative", "-2", 0}, ThreadSetting{"Word", "two", 0},
                                         ThreadSetting{"TrailingText", "2x", 0},
                                         ThreadSetting{"Empty", "", 0},
                                         ThreadSetting{"AboveTheCap", "999", kMaxArchiveThreads}),
                         [](const testing::TestParamInfo<ThreadSetting>& info) { return info.param.name; });

}  // namespace
}  // namespace travesa::archive::test
