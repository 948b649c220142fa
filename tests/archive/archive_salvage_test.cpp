// The salvage of a database file damaged or cut in one of its blocks: every
// file none of whose bytes were in the damage comes back whole, those
// before it and those after it, and nothing else does.

#include "archive/archive_salvage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "archive_fixture.h"
#include "testing/same_bytes.h"

namespace travesa::archive::test {
namespace {

namespace fs = std::filesystem;
using travesa::test::ReadFile;
using travesa::test::SameBytes;
using travesa::test::ScratchDir;
using travesa::test::WriteFile;

// Six files that zlib cannot shrink, 50,000 bytes each: the inner archive
// takes four blocks of 100,000 bytes, each stored as it is.
constexpr int kFiles = 6;
constexpr std::int64_t kInnerBlock = 100000;

std::string FileName(int i) { return "f" + std::to_string(i) + ".DB"; }

struct SalvageCase {
  const char* name;
  std::size_t block;  // the outer block damaged or cut
  bool cut;           // cut in it (else one payload byte changed)
  ArchiveFault::Kind fault;
};

void PrintTo(const SalvageCase& c, std::ostream* out) { *out << c.name; }

class ArchiveSalvageTest : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(ArchiveSalvageTest, RecoversEveryFileOutsideTheDamage) {
  const SalvageCase& c = GetParam();
  ScratchDir dir;
  fs::create_directories(dir / "in");
  for (int i = 1; i <= kFiles; ++i) WriteFile(dir / "in" / FileName(i), RandomBytes(50000, i));
  ASSERT_TRUE(Pack(dir / "in", dir / "A.QRW"));
  std::string bytes = ReadFile(dir / "A.QRW");
  const std::vector<RawBlock> outer = ReadRawEntries(bytes).front().blocks;
  ASSERT_GT(outer.size(), c.block + 1);

  // Which files hold bytes of the damaged block (and, for a cut, of any after it).
  const std::int64_t lost_from = static_cast<std::int64_t>(c.block) * kInnerBlock;
  const std::int64_t lost_to = c.cut ? std::numeric_limits<std::int64_t>::max() : lost_from + kInnerBlock;
  const std::string inner = InnerArchiveBytes(dir / "A.QRW");
  const std::vector<RawEntry> entries = ReadRawEntries(inner);
  std::set<std::string> expected;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const std::int64_t from = entries[e].entry.Offset;
    const std::int64_t to =
        e + 1 < entries.size() ? entries[e + 1].entry.Offset : static_cast<std::int64_t>(inner.size());
    if (to <= lost_from || from >= lost_to) expected.insert(entries[e].entry.Name);
  }
  ASSERT_FALSE(expected.empty());
  ASSERT_LT(expected.size(), entries.size());

  const std::size_t at = static_cast<std::size_t>(outer[c.block].payload_offset) + 10;
  if (c.cut)
    bytes.resize(at);
  else
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);

  const SalvagedArchive salvage = SalvageArchive(bytes);
  std::set<std::string> recovered;
  for (const auto& file : salvage.files) {
    recovered.insert(file.entry.Name);
    const int i = std::stoi(file.entry.Name.substr(1));
    EXPECT_TRUE(SameBytes(file.bytes, RandomBytes(50000, static_cast<std::uint32_t>(i)))) << file.entry.Name;
  }
  EXPECT_EQ(recovered, expected);
  EXPECT_TRUE(std::any_of(salvage.faults.begin(), salvage.faults.end(),
                          [&](const ArchiveFault& f) { return f.kind == c.fault; }));
  // A lost file is said where its entry's block is in the database file.
  std::set<std::int64_t> block_positions;
  for (const RawBlock& block : outer) block_positions.insert(block.payload_offset - 8);
  EXPECT_TRUE(std::any_of(salvage.faults.begin(), salvage.faults.end(), [&](const ArchiveFault& f) {
    return f.kind == ArchiveFault::Kind::kFileLost && block_positions.count(f.at) == 1;
  }));
}

const SalvageCase kCases[] = {
    {"ByteChangedInTheSecondBlock", 1, false, ArchiveFault::Kind::kBlockDamaged},
    {"ByteChangedInTheThirdBlock", 2, false, ArchiveFault::Kind::kBlockDamaged},
    {"CutInTheSecondBlock", 1, true, ArchiveFault::Kind::kCut},
    {"CutInTheThirdBlock", 2, true, ArchiveFault::Kind::kCut},
};

INSTANTIATE_TEST_SUITE_P(Damage, ArchiveSalvageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SalvageCase>& info) { return info.param.name; });

TEST(ArchiveSalvage, ASoundFileHasNoFaultAndEveryFile) {
  ScratchDir dir;
  fs::create_directories(dir / "in");
  for (int i = 1; i <= kFiles; ++i) WriteFile(dir / "in" / FileName(i), RandomBytes(50000, i));
  ASSERT_TRUE(Pack(dir / "in", dir / "A.QRW"));
  const SalvagedArchive salvage = SalvageArchive(ReadFile(dir / "A.QRW"));
  EXPECT_TRUE(salvage.Sound());
  EXPECT_EQ(salvage.files.size(), static_cast<std::size_t>(kFiles));
}

TEST(ArchiveSalvage, AHeaderCountingAnotherNumberOfFilesIsSaidWithEveryFileKept) {
  ScratchDir dir;
  fs::create_directories(dir / "in");
  for (int i = 1; i <= kFiles; ++i) WriteFile(dir / "in" / FileName(i), RandomBytes(50000, i));
  ASSERT_TRUE(Pack(dir / "in", dir / "A.QRW"));
  std::string bytes = ReadFile(dir / "A.QRW");
  constexpr std::size_t kFileCountAt = 25;  // ArchiveInfo's file count
  bytes[kFileCountAt] = 2;
  const SalvagedArchive salvage = SalvageArchive(bytes);
  ASSERT_EQ(salvage.faults.size(), 1u);
  EXPECT_EQ(salvage.faults.front().kind, ArchiveFault::Kind::kTotalsDiffer);
  EXPECT_EQ(salvage.files.size(), static_cast<std::size_t>(kFiles));
}

TEST(ArchiveSalvage, BytesThatAreNoArchiveSaySo) {
  const SalvagedArchive salvage = SalvageArchive("no es un archivo");
  ASSERT_EQ(salvage.faults.size(), 1u);
  EXPECT_EQ(salvage.faults.front().kind, ArchiveFault::Kind::kNoArchive);
  EXPECT_TRUE(salvage.files.empty());
}

}  // namespace
}  // namespace travesa::archive::test
