// A file is read and written at the positions asked for, by several
// threads at once as the archive's pool does: no call moves a position
// another one depends on.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/file.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::base {
namespace {

// One read of the ten-byte file "0123456789": `size` bytes are asked for at `offset`, and
// `expected` is shorter than `size` when the read meets the end.
struct ReadCase {
  std::string name;
  std::int64_t offset;
  std::size_t size;
  std::string expected;
};

// Test listings show a case by its name; without this, googletest would print the struct's raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class PositionedRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PositionedRead, ReadsWhatLiesThereUpToTheEnd) {
  const test::ScratchDir dir;
  test::WriteFile(dir / "f.bin", "0123456789");
  std::error_code error;
  const auto file = File::Open(dir / "f.bin", File::Mode::kRead, error);
  ASSERT_NE(file, nullptr) << error.message();
  // The buffer has the size asked for and is then cut to the count returned, so the comparison
  // checks both the bytes and how many came.
  std::string got(GetParam().size, '\0');
  const std::ptrdiff_t count = file->ReadSomeAt(GetParam().offset, got.data(), got.size());
  // A negative count would become a huge size in the cast below. Reading at or past the end must
  // give 0, not a failure.
  ASSERT_GE(count, 0);
  got.resize(static_cast<std::size_t>(count));
  EXPECT_TRUE(test::SameBytes(got, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionedRead,
                         testing::Values(ReadCase{"Inside", 2, 3, "234"}, ReadCase{"ToTheEnd", 7, 3, "789"},
                                         ReadCase{"AcrossTheEnd", 8, 5, "89"},
                                         ReadCase{"AtTheEnd", 10, 4, ""}, ReadCase{"PastTheEnd", 25, 4, ""}),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(PositionedWrite, PlacesEachWriteAtItsOffsetAndFillsTheGapWithZeros) {
  const test::ScratchDir dir;
  std::error_code error;
  auto file = File::Open(dir / "f.bin", File::Mode::kCreate, error);
  ASSERT_NE(file, nullptr) << error.message();
  // This leaves bytes 0 to 5 as a gap. The next two writes put "a" at 0 and "Z" over the "b" at 1,
  // so bytes 2 to 5 stay zero and the size is 6 + 2 = 8.
  ASSERT_TRUE(file->WriteAt(6, "wx", 2, error)) << error.message();
  ASSERT_TRUE(file->WriteAt(0, "ab", 2, error)) << error.message();
  ASSERT_TRUE(file->WriteAt(1, "Z", 1, error)) << error.message();
  EXPECT_EQ(file->Size(), 8);
  file.reset();
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "f.bin"), std::string("aZ\0\0\0\0wx", 8)));
}

TEST(PositionedFile, ThreadsReadingAndWritingAtOnceEachGetTheirOwnPlace) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  constexpr std::size_t kPiece = 512;
  const test::ScratchDir dir;
  std::error_code error;
  const auto file = File::Open(dir / "f.bin", File::Mode::kCreate, error);
  ASSERT_NE(file, nullptr) << error.message();
  // Each thread counts in its own element, so the counts need no lock; they are read after the
  // joins.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string piece(kPiece, static_cast<char>('a' + t));
      std::string back(kPiece, '\0');
      for (int round = 0; round < kRounds; ++round) {
        // No two threads share a piece, and neighbouring pieces belong to different threads:
        // thread 1 in round 2 has piece 2 * 4 + 1 = 9, at byte 4608.
        const std::int64_t at = static_cast<std::int64_t>((round * kThreads + t) * kPiece);
        if (!file->WriteAt(at, piece.data(), piece.size()) ||
            !file->ReadExactAt(at, back.data(), back.size()) || back != piece)
          ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
  EXPECT_EQ(file->Size(), static_cast<std::int64_t>(kThreads * kRounds * kPiece));
}

}  // namespace
}  // namespace travesa::base
