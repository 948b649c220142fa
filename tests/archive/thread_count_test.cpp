// Packing and unpacking on several threads give what one thread gives: the
// same archive bytes, the same progress reports, the same files, and the
// same partial file when a block is damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/archive_writer.h"
#include "archive_fixture.h"
#include "testing/same_bytes.h"

namespace travesa::archive::test {
namespace {

namespace fs = std::filesystem;
using travesa::test::ReadFile;
using travesa::test::SameBytes;
using travesa::test::ScratchDir;
using travesa::test::WriteFile;

// Above the cores of most test machines, so blocks finish out of order.
constexpr unsigned kManyThreads = 4;

// One folder shape packed one way. It is the parameter of the packing tests, so both layouts run
// as separate tests and fail separately.
struct PackCase {
  FolderShape shape;
  bool compressed;
};

// Failures name the case, not its files' bytes.
void PrintTo(const PackCase& c, std::ostream* out) {
  *out << c.shape.name << (c.compressed ? ", compressed" : ", stored");
}

// Two cases for each shape, compressed first, so a shape added to the list is tested both ways
// with no change here.
std::vector<PackCase> PackCases() {
  std::vector<PackCase> cases;
  for (const FolderShape& shape : FolderShapes()) {
    cases.push_back({shape, true});
    cases.push_back({shape, false});
  }
  return cases;
}

// What two runs are compared by: the archive's bytes and the percentages in the order they were
// reported.
struct Packed {
  std::string bytes;
  std::vector<int> progress;
};

// Packs the folder with the given number of threads. The writer lives in an inner scope, so it is
// destroyed before the file is read back; reading it earlier could miss what the writer has yet to
// finish.
Packed PackWith(unsigned threads, const fs::path& folder, const fs::path& file, bool compressed) {
  Packed packed;
  {
    ArchiveWriter writer(file, {100000, compressed, /*solid=*/false},
                         {[&](int percent) { packed.progress.push_back(percent); }, {}, {}, threads});
    EXPECT_TRUE(writer.AddFolder(folder));
  }
  // The id is taken out so that it plays no part when two archives of the same folder are
  // compared.
  packed.bytes = WithoutArchiveId(ReadFile(file));
  return packed;
}

class PackOnThreads : public testing::TestWithParam<PackCase> {};

TEST_P(PackOnThreads, WritesTheBytesAndProgressOfOneThread) {
  ScratchDir dir;
  WriteFolder(dir / "in", GetParam().shape);

  // One thread gives the reference. Both runs read the same folder and write to different files,
  // so the thread count is what sets them apart.
  const Packed one = PackWith(1, dir / "in", dir / "one.arc", GetParam().compressed);
  const Packed many = PackWith(kManyThreads, dir / "in", dir / "many.arc", GetParam().compressed);
  EXPECT_TRUE(SameBytes(many.bytes, one.bytes));
  EXPECT_EQ(one.progress, many.progress);
  // Equal archives could still both lack a file, so the entries are counted against the shape.
  EXPECT_EQ(ReadRawEntries(many.bytes).size(), GetParam().shape.files.size());

  // Unpacking to the original bytes catches a mistake that both packing runs would share, which
  // comparing them with each other cannot.
  ArchiveReader(dir / "many.arc", {{}, {}, {}, kManyThreads}).ExtractAll(dir / "out");
  for (const auto& [name, bytes] : GetParam().shape.files)
    EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / name), bytes)) << name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PackOnThreads, testing::ValuesIn(PackCases()),
                         [](const testing::TestParamInfo<PackCase>& info) {
                           // The ending keeps the two cases of one shape apart, as googletest
                           // needs unique names. It also takes just letters, digits and
                           // underscores, so a shape's name must keep to those.
                           return info.param.shape.name + (info.param.compressed ? "Compressed" : "Stored");
                         });

class UnpackOnThreads : public testing::TestWithParam<unsigned> {};

TEST_P(UnpackOnThreads, DatabaseFileGivesBackEveryFileWithTheProgressOfOneThread) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  const FolderShape shape = MixedBlocks();
  for (const auto& [name, bytes] : shape.files) WriteFile(dir / "in" / name, bytes);
  WriteFile(dir / "in" / "DB.def", "[General]\r\n");
  ASSERT_TRUE(Pack(dir / "in", dir / "db.qrw"));

  // Each call opens the database file anew and has its own progress list, so the two runs compared
  // below share nothing but the archive they read.
  const auto unpack = [&](unsigned threads, const fs::path& folder) {
    std::vector<int> progress;
    DatabaseFile database(dir / "db.qrw",
                          {[&](int percent) { progress.push_back(percent); }, {}, {}, threads});
    database.UnpackInto(folder);
    return progress;
  };
  // The two calls may run in either order, which does no harm because they unpack into separate
  // folders. With a parameter of 1 this checks that one thread repeats its own reports.
  EXPECT_EQ(unpack(GetParam(), dir / "out"), unpack(1, dir / "one"));
  for (const auto& [name, bytes] : shape.files)
    EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / name), bytes)) << name;
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "DB.def"), "[General]\r\n"));
}

// A damaged block is found in its turn: the blocks before it are written,
// none after it, and the files after the damaged one are still extracted.
TEST_P(UnpackOnThreads, DamagedBlockLeavesThePartialFileOfOneThread) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  // In blocks of 100000 bytes this makes six full ones and a half, the 7 asserted below. That
  // leaves whole blocks both before and after the damaged one.
  const std::string table = TableLikeBytes(650000);
  WriteFile(dir / "in" / "a.db", table);
  WriteFile(dir / "in" / "b.db", RandomBytes(1000, 3));
  // The writer is a temporary, destroyed at the end of this statement, so the file is read back
  // after it is gone.
  ArchiveWriter(dir / "plain.arc", kPlainLayout, OnTestThreads()).AddFolder(dir / "in");
  std::string bytes = ReadFile(dir / "plain.arc");
  const auto entries = ReadRawEntries(bytes);
  // The entry is found by name, because the order in which the folder was added is not fixed.
  const auto damaged = std::find_if(entries.begin(), entries.end(),
                                    [](const RawEntry& raw) { return raw.entry.Name == "a.db"; });
  ASSERT_NE(damaged, entries.end());
  ASSERT_EQ(damaged->blocks.size(), 7u);
  // Flips one bit of the tenth payload byte of the fourth block. The length stays the same, so the
  // offsets of what follows still hold.
  bytes[static_cast<std::size_t>(damaged->blocks[3].payload_offset) + 9] ^= 0x04;
  WriteFile(dir / "plain.arc", bytes);

  ScriptedQuestion question({FailedFileDecision::kContinue});
  RunCallbacks callbacks = question.Callbacks();
  // The scripted callbacks come with their own thread count, which the tested one must replace
  // before the reader is made.
  callbacks.threads = GetParam();
  ArchiveReader(dir / "plain.arc", callbacks).ExtractAll(dir / "out");
  ASSERT_EQ(question.asked().size(), 1u);
  EXPECT_EQ(question.asked()[0].file, "a.db");
  // The damage is in block 3 counting from 0, so blocks 0, 1 and 2 are written: 3 * 100000 bytes.
  // A longer file would mean that a later block, finished early on another thread, had been
  // written.
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "a.db"), table.substr(0, 300000)));
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "b.db"), RandomBytes(1000, 3)));
}

// The single thread is included so that the expected partial file is checked against the reference
// case as well.
INSTANTIATE_TEST_SUITE_P(Threads, UnpackOnThreads, testing::Values(1u, 2u, 4u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                           return "Threads" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace travesa::archive::test
