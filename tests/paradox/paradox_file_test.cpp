// The files we build read back by us and by pxlib: the index tree builder
// on large tables, the limits of the format, damaged and password-protected
// input.
#include "paradox/paradox_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/little_endian.h"
#include "paradox/field_codec.h"
#include "paradox/header_offsets.h"
#include "testing/pxlib_reader.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox::format {
namespace {

using test::ReadFile;
using test::ReadTableWithPxlib;

// A data file of `count` Val.DB-shaped records (two longs and a number),
// held in `records`.
DataFile ValShaped(std::size_t count, std::string& records) {
  DataFile file;
  file.table_name = "Val.DB";
  file.fields = {
      {"Ins", StoredType::kLong, 4}, {"Nut", StoredType::kLong, 4}, {"Valor", StoredType::kNumber, 8}};
  file.key_field_count = 2;
  records.resize(count * 16);
  file.records = records;
  for (std::size_t i = 0; i < count; ++i) {
    auto* r = reinterpret_cast<std::uint8_t*>(records.data()) + i * 16;
    EncodeValue(std::int64_t(i / 1000 + 1), file.fields[0], r, "Val.DB");
    EncodeValue(std::int64_t(i % 1000), file.fields[1], r + 4, "Val.DB");
    EncodeValue(double(i) / 4, file.fields[2], r + 8, "Val.DB");
  }
  return file;
}

TEST(ParadoxFile, TwoLevelPrimaryIndexIsReadByPxlib) {
  test::ScratchDir dir;
  std::string records;
  const DataFile data = ValShaped(60'000, records);  // 473 data blocks: the leaves need a root above them
  const IndexTree tree{FileType::kPrimaryIndex, "Val.PX", {data.fields[0], data.fields[1]}, {}, {}, 1};
  test::WriteFile(dir / "Val.DB", BuildDataFile(data, "Val.DB"));
  test::WriteFile(dir / "Val.PX", BuildIndexTree(tree, data, "Val.DB"));

  const ParsedFile px = ReadParadoxFile(ReadFile(dir / "Val.PX"), "Val.PX");
  EXPECT_EQ(px.index_levels, 2);
  const auto entries = ReadIndexEntries(px, "Val.PX");
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const IndexEntry& e) { return e.level == 1; }),
            473);
  const auto seen = ReadTableWithPxlib(dir / "Val.DB", dir / "Val.PX");
  EXPECT_TRUE(seen.index_loaded);
  EXPECT_EQ(seen.errors, std::vector<std::string>{});
  ASSERT_EQ(seen.rows.size(), 60'000u);
  EXPECT_EQ(seen.rows[59'999][0], Value{std::int64_t{60}});
  EXPECT_EQ(seen.rows[59'999][2], Value{59'999.0 / 4});
}

// Upper entries count the records below them in a signed 16-bit field. With
// 510 four-byte records to a data block, a full leaf block (203 entries)
// would count 103,530: the writer closes leaf blocks early instead, as the
// format lets it, and every count fits.
// Records given in pieces of any size come out a block at a time after the
// header, so a writer holds no more than a block; the file reads back whole.
TEST(ParadoxFile, ADataFileIsHandedOverABlockAtATime) {
  std::string records;
  const DataFile data = ValShaped(60'000, records);  // 127 records a block: 473 blocks, the last short
  std::vector<std::size_t> pieces;
  std::string bytes;
  DataFileWriter writer(data, 60'000, "Val.DB", [&](std::string_view piece) {
    pieces.push_back(piece.size());
    bytes += piece;
  });
  for (std::size_t at = 0; at < records.size(); at += 7 * 16)
    writer.Add(std::string_view(records).substr(at, 7 * 16));
  writer.Finish();

  ASSERT_EQ(pieces.size(), 1u + 473u);
  EXPECT_EQ(pieces.front(), kHeaderSize);
  EXPECT_TRUE(std::all_of(pieces.begin() + 1, pieces.end(), [](std::size_t n) { return n == kBlockSize; }));
  const ParsedFile parsed = ReadParadoxFile(bytes, "Val.DB");
  EXPECT_EQ(parsed.record_count, 60'000u);
  EXPECT_TRUE(test::SameBytes(parsed.records, records));
  const DataBlocks& blocks = writer.Blocks();
  ASSERT_EQ(blocks.counts.size(), 473u);
  EXPECT_EQ(blocks.counts.back(), 60'000u - 472u * 127u);
  EXPECT_TRUE(test::SameBytes(std::string_view(blocks.first_records).substr(472 * 16, 16),
                              std::string_view(records).substr(472 * 127 * 16, 16)));
}

TEST(ParadoxFile, UpperIndexCountsStayWithinTheirSixteenBits) {
  test::ScratchDir dir;
  DataFile data;
  data.table_name = "Ids.DB";
  data.fields = {{"Id", StoredType::kLong, 4}};
  data.key_field_count = 1;
  const std::size_t count = 250 * 510;
  std::string records(count * 4, '\0');
  for (std::size_t i = 0; i < count; ++i)
    EncodeValue(std::int64_t(i + 1), data.fields[0], reinterpret_cast<std::uint8_t*>(records.data()) + i * 4,
                "Ids.DB");
  data.records = records;
  const IndexTree tree{FileType::kPrimaryIndex, "Ids.PX", {data.fields[0]}, {}, {}, 2};
  test::WriteFile(dir / "Ids.DB", BuildDataFile(data, "Ids.DB"));
  test::WriteFile(dir / "Ids.PX", BuildIndexTree(tree, data, "Ids.DB"));

  const ParsedFile px = ReadParadoxFile(ReadFile(dir / "Ids.PX"), "Ids.PX");
  EXPECT_EQ(px.index_levels, 2);
  std::size_t covered = 0;
  for (const IndexEntry& e : ReadIndexEntries(px, "Ids.PX")) {
    EXPECT_LE(e.count, 32'767u);
    if (e.level == 2) covered += e.count;
  }
  EXPECT_EQ(covered, count);
  const auto seen = ReadTableWithPxlib(dir / "Ids.DB", dir / "Ids.PX");
  EXPECT_TRUE(seen.index_loaded);
  ASSERT_EQ(seen.rows.size(), count);
  EXPECT_EQ(seen.rows[count - 1][0], Value{std::int64_t(count)});
}

TEST(ParadoxFile, RefusesWhatCannotBeWritten) {
  std::string records;
  DataFile too_many = ValShaped(0, records);
  const std::string too_many_records((kMaxBlocks * 127 + 1) * 16, '\x80');
  too_many.records = too_many_records;
  EXPECT_THROW(BuildDataFile(too_many, "Val.DB"), TableFull);

  DataFile too_wide = ValShaped(1, records);
  too_wide.fields.assign(9, {"Text", StoredType::kAlpha, 255});  // 2295 bytes: more than a block
  const std::string wide_record(2295, 'a');
  too_wide.records = wide_record;
  EXPECT_THROW(BuildDataFile(too_wide, "Wide.DB"), TableFull);
}

// Each case damages a good file; the reader must say so, never crash.
TEST(ParadoxFile, DamagedFilesAreReportedNotTrusted) {
  std::string records;
  const std::string good = BuildDataFile(ValShaped(300, records), "Val.DB");
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const std::vector<Case> cases = {
      {"cut inside the header", [](std::string& b) { b.resize(0x40); }},
      {"cut inside the field list", [](std::string& b) { b.resize(0x7A); }},
      {"cut inside the last block", [](std::string& b) { b.resize(b.size() - 2000); }},
      {"unknown file type", [](std::string& b) { b[0x04] = 9; }},
      {"zero block size", [](std::string& b) { b[0x05] = 0; }},
      {"record size unlike its fields", [](std::string& b) { b[0x00] = 17; }},
      {"header larger than the file", [](std::string& b) { b[0x03] = '\x7F'; }},
      {"block chain loops",
       [](std::string& b) {
         b[0x800 + 2048] = 1;
         b[0x800 + 2049] = 0;
       }},
      {"block beyond the file", [](std::string& b) { b[0x800] = '\x30'; }},
      {"block claims too many records",
       [](std::string& b) {
         b[0x804] = '\x7F';
         b[0x805] = '\x7F';
       }},
      {"more records declared than found",
       [](std::string& b) {
         b[0x06] = '\x2D';
         b[0x07] = 1;
       }},
      {"impossible field size", [](std::string& b) { b[0x79] = 3; }},
      {"unknown field type", [](std::string& b) { b[0x78] = 0x11; }},
      {"no fields", [](std::string& b) { b[0x21] = 0; }},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_THROW(ReadParadoxFile(bytes, "Val.DB"), DamagedFile) << c.what;
  }
  EXPECT_NO_THROW(ReadParadoxFile(good, "Val.DB"));
}

// A password scrambles the blocks; the header says so, at 0x25 or, from
// file version 5, in the data header. Such a table is refused for what it
// is, not reported as damaged.
TEST(ParadoxFile, PasswordProtectedTablesAreRefusedAsSuch) {
  std::string records;
  const std::string good = BuildDataFile(ValShaped(300, records), "Val.DB");
  const auto put_checksum = [](std::string& bytes, std::size_t at) {
    base::PutU32LE(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, 0x0A25E09A);
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> protect;
  };
  const std::vector<Case> cases = {
      {"checksum in the data header",
       [&](std::string& b) { put_checksum(b, header::kDataPasswordChecksumAt); }},
      {"checksum in the common header",
       [&](std::string& b) { put_checksum(b, header::kPasswordChecksumAt); }},
      {"file version 4, without a data header",
       [&](std::string& b) {
         b[header::kFileVersionAt] = 4;
         put_checksum(b, header::kPasswordChecksumAt);
       }},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    c.protect(bytes);
    try {
      ReadParadoxFile(bytes, "Val.DB");
      ADD_FAILURE() << "read: " << c.what;
    } catch (const PasswordProtected& e) {
      EXPECT_STREQ(e.what(), "La tabla \"Val.DB\" está protegida con contraseña.") << c.what;
    }
  }
  // What we write: 0xFF00FF00 at 0x25 sends the reader to the data header,
  // which holds no checksum.
  EXPECT_EQ(ReadParadoxFile(good, "Val.DB").record_count, 300u);
}

TEST(ParadoxFile, IndexTreeOutsideItsFileIsDamaged) {
  std::string records;
  const DataFile data = ValShaped(60'000, records);
  const IndexTree tree{FileType::kPrimaryIndex, "Val.PX", {data.fields[0], data.fields[1]}, {}, {}, 1};
  std::string px = BuildIndexTree(tree, data, "Val.DB");
  // The root's first entry points at a leaf block that does not exist.
  auto* child = reinterpret_cast<std::uint8_t*>(px.data()) + 0x800 + 6 + 8;
  child[0] = 0xFF;
  child[1] = 0x00;
  const ParsedFile parsed = ReadParadoxFile(px, "Val.PX");
  EXPECT_THROW(ReadIndexEntries(parsed, "Val.PX"), DamagedFile);
}

}  // namespace
}  // namespace travesa::paradox::format
