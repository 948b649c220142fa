// Database files no sound writer makes: opening them changes nothing, and
// unpacking one stops before it writes more than a database can hold.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/errors.h"
#include "archive/expansion_bound.h"
#include "archive/messages.h"
#include "archive/temp_file.h"
#include "archive_fixture.h"
#include "base/little_endian.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "testing/same_bytes.h"

namespace travesa::archive::test {
namespace {

namespace fs = std::filesystem;
using travesa::test::ReadFile;
using travesa::test::SameBytes;
using travesa::test::ScratchDir;
using travesa::test::WriteFile;

// Where a database file's header counts the files of its archive.
constexpr std::size_t kFileCountOffset = 49;
// Where an entry's declared size sits after its name.
constexpr std::size_t kSizeAfterName = 25;

// The reference points into the list passed in. A temporary list lives until the end of the full
// expression, long enough for a call such as SetDeclaredSize(bytes,
// EntryNamed(ReadRawEntries(bytes), "a.db"), size), but the result must not be kept beyond it. An
// unknown name throws, so a test cannot go on to patch the wrong place.
const RawEntry& EntryNamed(const std::vector<RawEntry>& entries, const std::string& name) {
  for (const auto& raw : entries)
    if (raw.entry.Name == name) return raw;
  throw std::runtime_error("no entry " + name);
}

// A plain (not solid) archive of two tables, read as a database file.
std::string MakeTwoTables(const ScratchDir& dir) {
  fs::create_directory(dir / "in");
  // At 150000 bytes this file takes two blocks, the second half full; b.db fits in one.
  WriteFile(dir / "in" / "a.db", TableLikeBytes(150000));
  WriteFile(dir / "in" / "b.db", RandomBytes(3000, 7));
  ArchiveWriter(dir / "db.qrw", kPlainLayout, OnTestThreads()).AddFolder(dir / "in");
  return ReadFile(dir / "db.qrw");
}

// Overwrites the size in place and leaves the blocks and the header's totals as they were. For
// "a.db" the field starts 4 + 4 + 25 = 33 bytes after the entry does. No byte moves, so offsets
// read before one patch still hold for the next.
void SetDeclaredSize(std::string& bytes, const RawEntry& raw, std::int32_t size) {
  const auto at = static_cast<std::size_t>(raw.entry.Offset) + 4 + raw.entry.Name.size() + kSizeAfterName;
  base::PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data() + at), static_cast<std::uint32_t>(size));
}

TEST(HostileDatabaseFile, OpeningAFileWithoutEntriesLeavesItAsItWas) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / "a.db", "table");
  ASSERT_TRUE(Pack(dir / "in", dir / "db.qrw"));
  std::string bytes = ReadFile(dir / "db.qrw");
  // The entry's bytes stay in the file; just the header's count says that there are none.
  base::PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data() + kFileCountOffset), 0);
  WriteFile(dir / "db.qrw", bytes);
  // A file no one may write to, in a folder no one may write to.
  fs::permissions(dir / "db.qrw", fs::perms::owner_read);
  // Without write permission on the folder, no file can be created, renamed or deleted in it, so a
  // reader that works on a copy beside the original would fail here.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

  {
    DatabaseFile database(dir / "db.qrw", OnTestThreads());
    EXPECT_TRUE(database.IsEmpty());
    EXPECT_TRUE(database.List().empty());
    database.Verify();
  }
  // Gives back write permission, without which nothing in the folder could be deleted afterwards.
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_TRUE(SameBytes(ReadFile(dir / "db.qrw"), bytes));
}

TEST(HostileDatabaseFile, DeclaredSizeOtherThanTheBlocksMakeFailsThatFile) {
  // The blocks make 150000 bytes. 1000 ends inside the first block, 150001 is one byte more than
  // there is, and 0x7fffffff / 64 = 33554431 is far more but within the bound for one entry,
  // beyond which the whole file would be refused instead of a.db alone.
  for (const std::int32_t declared : {1000, 150001, 0x7fffffff / 64}) {
    SCOPED_TRACE(declared);
    ScratchDir dir;
    std::string bytes = MakeTwoTables(dir);
    SetDeclaredSize(bytes, EntryNamed(ReadRawEntries(bytes), "a.db"), declared);
    WriteFile(dir / "db.qrw", bytes);

    // The lambda is called at once and returns a copy of the list, which therefore outlives the
    // question.
    const auto verified = [&] {
      ScriptedQuestion question({FailedFileDecision::kContinue});
      DatabaseFile(dir / "db.qrw", question.Callbacks()).Verify();
      return question.asked();
    }();
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0].message, base::WithName(messages::kSizeMismatch, "a.db"));

    const auto unpacked = Unpack(dir / "db.qrw", dir / "out", {FailedFileDecision::kContinue});
    ASSERT_EQ(unpacked.size(), 1u);
    EXPECT_EQ(unpacked[0].file, "a.db");
    // Nothing past the declared size was written, and the sound file came through.
    EXPECT_LE(fs::file_size(dir / "out" / "a.db"), static_cast<std::uintmax_t>(declared));
    EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "b.db"), ReadFile(dir / "in" / "b.db")));
  }
}

TEST(HostileDatabaseFile, AFileDeclaredLargerThanAnyTableRefusesTheWholeFileBeforeWriting) {
  ScratchDir dir;
  std::string bytes = MakeTwoTables(dir);
  // One more than the bound is the smallest size refused. The table itself still has its 3000
  // bytes: the declared size alone decides.
  SetDeclaredSize(bytes, EntryNamed(ReadRawEntries(bytes), "b.db"),
                  static_cast<std::int32_t>(kDatabaseFolderBound.per_entry + 1));
  WriteFile(dir / "db.qrw", bytes);

  const std::string expected = base::WithName(messages::kEntryTooLarge, "b.db");
  DatabaseFile database(dir / "db.qrw", OnTestThreads());
  EXPECT_EQ(MessageOf([&] { database.Verify(); }), expected);
  // The same object is used after Verify has failed, so the refusal must not depend on a freshly
  // opened file.
  EXPECT_EQ(MessageOf([&] { database.UnpackInto(dir / "out"); }), expected);
  // a.db is sound and comes before b.db, so its absence shows that the sizes of all entries are
  // checked before the first is written.
  EXPECT_FALSE(fs::exists(dir / "out" / "a.db"));
}

TEST(HostileDatabaseFile, FilesTogetherLargerThanADatabaseAreRefusedBeforeWriting) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  // The smallest number of files of the largest size that goes over the total. If the total were
  // 10 and the bound per entry 4, this would give 10 / 4 + 1 = 3 files, and 3 * 4 = 12.
  const auto count = kDatabaseFolderBound.total / kDatabaseFolderBound.per_entry + 1;
  for (int i = 0; i < count; ++i) WriteFile(dir / "in" / ("t" + std::to_string(i) + ".db"), "x");
  ArchiveWriter(dir / "db.qrw", kPlainLayout, OnTestThreads()).AddFolder(dir / "in");
  std::string bytes = ReadFile(dir / "db.qrw");
  const auto entries = ReadRawEntries(bytes);
  // Exactly the bound per entry, so no file is refused on its own account and the sum is what
  // fails.
  for (const auto& raw : entries)
    SetDeclaredSize(bytes, raw, static_cast<std::int32_t>(kDatabaseFolderBound.per_entry));
  WriteFile(dir / "db.qrw", bytes);

  // The sum passes the total at the last entry and not before, so that is the one named.
  const std::string expected = base::WithName(messages::kContentTooLarge, entries.back().entry.Name);
  EXPECT_EQ(MessageOf([&] { DatabaseFile(dir / "db.qrw", OnTestThreads()).UnpackInto(dir / "out"); }),
            expected);
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(HostileDatabaseFile, NamesRepeatedWithoutRegardToCaseAreRefused) {
  ScratchDir dir;
  WriteFile(dir / "one", "first");
  WriteFile(dir / "two", "second");
  {
    ArchiveWriter writer(dir / "db.qrw", kPlainLayout, OnTestThreads());
    writer.AddFile(dir / "one", "Insumos.db");
    // The writer takes both names; refusing the pair is left to the reader, which names the second
    // one.
    writer.AddFile(dir / "two", "INSUMOS.DB");
  }
  const std::string expected = base::WithName(messages::kRepeatedName, "INSUMOS.DB");
  DatabaseFile database(dir / "db.qrw", OnTestThreads());
  // Listing writes nothing and is refused all the same, so a caller never gets a list in which two
  // names stand for one file on some systems.
  EXPECT_EQ(MessageOf([&] { database.List(); }), expected);
  EXPECT_EQ(MessageOf([&] { database.Verify(); }), expected);
  EXPECT_EQ(MessageOf([&] { database.UnpackInto(dir / "out"); }), expected);
  EXPECT_FALSE(fs::exists(dir / "out"));
}

// Inside a database file the entries are met as the inner archive is
// inflated: the first file is written before the second is refused, and
// still nothing stays.
TEST(HostileDatabaseFile, ANameRepeatedLateInADatabaseFileLeavesNothingWritten) {
  ScratchDir dir;
  // Long enough to put two and a half blocks between the start of the first entry and the second
  // name.
  WriteFile(dir / "one", TableLikeBytes(250000));
  WriteFile(dir / "two", "second");
  {
    // Uncompressed and not solid, the layout of the inner archive that Pack makes. The two layers
    // are built by hand here, because a folder cannot supply such a pair of names on a file system
    // that ignores case.
    ArchiveWriter inner(dir / "inner.arc", {100000, false, false}, OnTestThreads());
    inner.AddFile(dir / "one", "Insumos.db");
    inner.AddFile(dir / "two", "INSUMOS.DB");
  }
  ArchiveWriter(dir / "db.qrw", {100000, true, true}, OnTestThreads())
      .AddFile(dir / "inner.arc", "inner.arc");

  DatabaseFile database(dir / "db.qrw", OnTestThreads());
  EXPECT_EQ(MessageOf([&] { database.UnpackInto(dir / "out"); }),
            base::WithName(messages::kRepeatedName, "INSUMOS.DB"));
  // The folder did not exist before the call, so it has to go together with the first file.
  EXPECT_FALSE(fs::exists(dir / "out"));
}

#ifndef _WIN32  // links need a privilege on Windows
TEST(HostileDatabaseFile, UnpackingWritesThroughNoLinkAtAFilesName) {
  ScratchDir dir;
  // The returned bytes are not needed; the archive also stays on disk as db.qrw.
  MakeTwoTables(dir);
  WriteFile(dir / "elsewhere.txt", "mia");
  fs::create_directory(dir / "out");
  fs::create_symlink(dir / "elsewhere.txt", dir / "out" / "a.db");

  // The one scripted answer is for a.db, whose name is taken by the link; going on lets b.db be
  // unpacked.
  Unpack(dir / "db.qrw", dir / "out", {FailedFileDecision::kContinue});
  EXPECT_TRUE(fs::is_symlink(dir / "out" / "a.db"));
  EXPECT_TRUE(SameBytes(ReadFile(dir / "elsewhere.txt"), "mia"));
  // Permissions set through a link land on its target, so they are checked as well as the content.
  EXPECT_EQ(fs::status(dir / "elsewhere.txt").permissions() & fs::perms::owner_write, fs::perms::owner_write);
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "b.db"), ReadFile(dir / "in" / "b.db")));
}
#endif

TEST(HostileDatabaseFile, TemporaryFilesOfGoneProcessesAreRemovedAndLiveOnesStay) {
  ScratchDir dir;
  fs::create_directory(dir / "tmp");
  const TempFolderOverride tmp(dir / "tmp");
  // Left by a process killed while it packed: nothing holds it.
  WriteFile(dir / "tmp" / "~Archiv-1.tmp", "abandonado");
  // Lacks the "~Archiv-" beginning of the archive's own temporary files, so it belongs to someone
  // else and must stay.
  WriteFile(dir / "tmp" / "otro.tmp", "ajeno");
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / "a.db", "tabla");

  // Made after the override, so it lies in the same folder as the abandoned file, and held until
  // the test ends, as a second packing at work would hold its own.
  const TempFile live;
  ASSERT_TRUE(Pack(dir / "in", dir / "db.qrw"));

  EXPECT_FALSE(fs::exists(dir / "tmp" / "~Archiv-1.tmp"));
  EXPECT_TRUE(SameBytes(ReadFile(dir / "tmp" / "otro.tmp"), "ajeno"));
  EXPECT_TRUE(fs::exists(base::Utf8Path(live.Path())));
}

TEST(HostileDatabaseFile, MoreFilesThanADatabaseHoldsAreRefusedBeforeWriting) {
  ScratchDir dir;
  WriteFile(dir / "empty", "");
  {
    // Pack refuses a folder with this many files, so the archive is made with the writer directly:
    // one empty file on disk, added under one name more than the bound allows.
    ArchiveWriter writer(dir / "db.qrw", kPlainLayout, OnTestThreads());
    for (std::int64_t i = 0; i <= kDatabaseFolderBound.entries; ++i)
      writer.AddFile(dir / "empty", "t" + std::to_string(i) + ".db");
  }
  DatabaseFile database(dir / "db.qrw", OnTestThreads());
  EXPECT_EQ(MessageOf([&] { database.UnpackInto(dir / "out"); }), messages::kTooManyEntries);
  EXPECT_FALSE(fs::exists(dir / "out"));
}

#ifndef _WIN32  // links need a privilege on Windows
TEST(HostileDatabaseFile, PackingTakesNoFileThroughALink) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / "a.db", "tabla");
  // Lies outside the packed folder, so the link in it is the one way to reach this file.
  WriteFile(dir / "secret.txt", "ajeno");
  fs::create_symlink(dir / "secret.txt", dir / "in" / "b.db");
  ASSERT_TRUE(Pack(dir / "in", dir / "db.qrw"));

  DatabaseFile database(dir / "db.qrw", OnTestThreads());
  const auto entries = database.List();
  // The link is left out altogether: there is no entry under its name either, and Pack still
  // reports success.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "a.db");
}
#endif

}  // namespace
}  // namespace travesa::archive::test
