// A database file's inner archive is made as it is read: byte for byte the
// archive the writer makes of the folder. A folder that changes after it
// was planned is noticed, and packing then takes the folder as it is.

#include "archive/planned_inner_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

// Compares three makings of one archive: what PlannedInnerArchive yields as it is read, what
// ArchiveWriter writes to disk with this layout, and what a packed database file holds. Archive
// ids are taken out first, so the rest has to match. A folder that cannot be planned gives no plan
// at all, while one that changes after Plan ends the reading with FolderChanged. The last test
// lets that happen inside DatabaseFile::Pack, which has to start over.
constexpr ArchiveLayout kInnerLayout{100000, /*compressed=*/false, /*solid=*/false};

// Size is known before a byte is read, so the buffer is made once. The plan is used up by this: it
// is read from front to back, and a further Read throws.
std::string ReadWhole(PlannedInnerArchive& plan) {
  std::string bytes(static_cast<std::size_t>(plan.Size()), '\0');
  // In uneven pieces, across records and blocks.
  for (std::size_t at = 0; at < bytes.size();) {
    // The last piece is cut to what remains, since asking for more than that is an error: 10000
    // bytes would be read as 4093, 4093 and 1814.
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 4093);
    plan.Read(reinterpret_cast<std::uint8_t*>(bytes.data() + at), n);
    at += n;
  }
  return bytes;
}

class PlannedArchive : public testing::TestWithParam<FolderShape> {};

TEST_P(PlannedArchive, IsTheArchiveTheWriterMakesAndWhatTheDatabaseFileHolds) {
  ScratchDir dir;
  WriteFolder(dir / "in", GetParam());
  {
    ArchiveWriter writer(dir / "written.arc", kInnerLayout, OnTestThreads());
    ASSERT_TRUE(writer.AddFolder(dir / "in"));
  }
  const std::string written = WithoutArchiveId(ReadFile(dir / "written.arc"));

  auto plan = PlannedInnerArchive::Plan((dir / "in").string(), kInnerLayout.block_size);
  ASSERT_TRUE(plan.has_value());
  EXPECT_TRUE(SameBytes(WithoutArchiveId(ReadWhole(*plan)), written));
  std::uint8_t beyond = 0;
  // Reading past the end is a mistake of the caller and throws; it does not come back as a short
  // read.
  EXPECT_THROW(plan->Read(&beyond, 1), std::logic_error);

  // Packs the same folder again by the ordinary road, which ties the plan to what users' files
  // contain.
  ASSERT_TRUE(Pack(dir / "in", dir / "db.qrw"));
  EXPECT_TRUE(SameBytes(WithoutArchiveId(InnerArchiveBytes(dir / "db.qrw")), written));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlannedArchive, testing::ValuesIn(FolderShapes()),
                         [](const testing::TestParamInfo<FolderShape>& info) { return info.param.name; });

TEST(PlannedArchive, IsNotMadeOfWhatTheWriterWouldAskAbout) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / u8"\u65e5.db", "x");  // a name Windows-1252 cannot hold
  EXPECT_FALSE(PlannedInnerArchive::Plan((dir / "in").string(), kInnerLayout.block_size).has_value());
  // A folder that is not there gives no plan either, and no exception, so the caller can turn to
  // the writer in both cases.
  EXPECT_FALSE(PlannedInnerArchive::Plan((dir / "missing").string(), kInnerLayout.block_size).has_value());
}

struct FolderChange {
  const char* name;
  // Called with the path of b.db after the folder is planned and before the first Read.
  std::function<void(const fs::path& file)> change;
};

// Failures name the case, not its bytes.
void PrintTo(const FolderChange& c, std::ostream* out) { *out << c.name; }

class ChangedFolder : public testing::TestWithParam<FolderChange> {};

TEST_P(ChangedFolder, EndsTheStreamWhenTheFileComesUp) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / "a.db", TableLikeBytes(150000));
  WriteFile(dir / "in" / "b.db", TableLikeBytes(250000));
  auto plan = PlannedInnerArchive::Plan((dir / "in").string(), kInnerLayout.block_size);
  ASSERT_TRUE(plan.has_value());
  // a.db is left alone and is read first, so the stream starts well and breaks off when b.db is
  // reached.
  GetParam().change(dir / "in" / "b.db");
  EXPECT_THROW(ReadWhole(*plan), FolderChanged);
}

// The shortened file has 120000 of the 250000 bytes planned: its first block can still be read in
// full, its second cannot.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedFolder,
    testing::Values(FolderChange{"Removed", [](const fs::path& file) { fs::remove(file); }},
                    FolderChange{"Shortened",
                                 [](const fs::path& file) { WriteFile(file, TableLikeBytes(120000)); }}),
    [](const testing::TestParamInfo<FolderChange>& info) { return info.param.name; });

TEST(ChangedFolder, IsPackedAsItIsOnceTheChangeIsSeen) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  for (const char* name : {"a", "b", "c"}) WriteFile(dir / "in" / name, TableLikeBytes(120000));
  // The first run starts once the folder is planned, before a byte is read.
  bool removed = false;
  const RunCallbacks callbacks{{},
                               {},
                               [&] {
                                 // The callback comes again when packing starts over; the flag
                                 // limits the removal to the first run.
                                 if (removed) return;
                                 removed = true;
                                 fs::remove(dir / "in" / "b");
                               },
                               TestThreads()};
  EXPECT_TRUE(DatabaseFile::Pack(dir / "in", dir / "db.qrw", callbacks));
  EXPECT_TRUE(removed);
  std::vector<std::string> names;
  // Verify reads the contents as well as the names, so traces of the abandoned first run would
  // make it fail.
  for (const FileEntry& entry : DatabaseFile(dir / "db.qrw", OnTestThreads()).Verify())
    names.push_back(entry.Name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace travesa::archive::test
