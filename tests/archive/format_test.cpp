/*
 * Pins the on-disk form of the archive's records: the ten-byte extended floats, the archive
 * header, the file entry and the block header. The float tests encode and decode known values and
 * random doubles, then decode byte patterns that hold more precision or range than a double. The
 * record tests fill a struct, encode it, compare the result with literal bytes or sizes, and
 * decode it back. They share no state, so they can run in any order.
 */
#include "archive/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace travesa::archive {
namespace {

using Extended = std::array<std::uint8_t, kExtendedSize>;

// The bytes are little-endian: eight of significand, whose top bit is the integer bit, then two
// holding the sign and an exponent biased by 16383. For 100000, which lies between 2^16 and 2^17,
// the exponent is 16383 + 16 = 0x400F, and 0x186A0 shifted up to bit 63 begins 0xC350.
struct ExtendedCase {
  std::string what;
  double value;
  Extended bytes;
};

// Tests are listed by the case's name, not by its bytes.
void PrintTo(const ExtendedCase& c, std::ostream* out) { *out << c.what; }

class ExtendedEncoding : public ::testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedEncoding, EncodesAndDecodesExactly) {
  EXPECT_EQ(EncodeExtended(GetParam().value), GetParam().bytes);
  const double decoded = DecodeExtended(GetParam().bytes);
  // Compares bits, since == would let -0.0 pass for 0.0.
  EXPECT_EQ(std::memcmp(&decoded, &GetParam().value, sizeof decoded), 0) << decoded;
}

// The smallest subnormal gets a set integer bit like a normal number, because the wider exponent
// reaches it: 16383 - 1074 = 15309 = 0x3BCD. The sign is the top bit of the last byte, which turns
// the exponent 0x4000 of minus two into 0xC000.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, ExtendedEncoding,
    ::testing::Values(ExtendedCase{"zero", 0.0, {}},
                      ExtendedCase{"one", 1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
                      ExtendedCase{"blockSize", 100000.0, {0, 0, 0, 0, 0, 0, 0x50, 0xC3, 0x0F, 0x40}},
                      ExtendedCase{"minusTwo", -2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
                      ExtendedCase{"half", 0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
                      // 2^-1074
                      ExtendedCase{"smallestSubnormal",
                                   std::numeric_limits<double>::denorm_min(),
                                   {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
                      ExtendedCase{"infinity",
                                   std::numeric_limits<double>::infinity(),
                                   {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}}),
    [](const auto& info) { return info.param.what; });

TEST(ExtendedEncoding, RoundTripsEveryKindOfDouble) {
  // A fixed seed gives the same bit patterns on each run, so a failure can be repeated.
  std::mt19937_64 generator(7);
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    const std::uint64_t bits = generator();
    std::memcpy(&value, &bits, sizeof value);
    // NaNs are skipped, so nothing here promises that their payload survives.
    if (std::isnan(value)) continue;
    const double back = DecodeExtended(EncodeExtended(value));
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
  }
}

TEST(ExtendedEncoding, RoundsExtraPrecisionHalfToEven) {
  // 1 + 2^-53 lies exactly between 1 and the next double: ties go to the even 1.0.
  Extended half_way = EncodeExtended(1.0);
  half_way[1] = 0x04;  // significand bit 10 = 2^-53 relative to the integer bit
  EXPECT_EQ(DecodeExtended(half_way), 1.0);
  // A little more than half rounds up.
  half_way[0] = 0x01;
  // Bit 0 of the significand adds 2^-63, which puts the value just above the midpoint.
  EXPECT_EQ(DecodeExtended(half_way), std::nextafter(1.0, 2.0));
  // Beyond the range of double: infinity; far below: zero.
  EXPECT_TRUE(std::isinf(DecodeExtended(Extended{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F})));
  // Exponent field 1 means 2^-16382, far below half of the smallest subnormal, 2^-1074.
  EXPECT_EQ(DecodeExtended(Extended{0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), 0.0);
}

TEST(ArchiveHeaderRecord, EncodesFieldsAtTheirOffsets) {
  ArchiveHeader header;
  header.Signature = kSignature;
  header.Version = 1;
  header.ArchiveID = 0x01020304;
  header.BlockSize = 100000;
  header.EndOffset = 273;
  header.Segment = 1;
  header.ArchiveFlags = ArchiveFlag::kCompressed | ArchiveFlag::kSolid | ArchiveFlag::kFinalSegment;
  header.ArchiveInfo = {2, 1.0, 100000.0};
  const std::string bytes = header.Encode();
  ASSERT_EQ(bytes.size(), 273u);
  // The explicit length keeps the NUL bytes, at which the string would otherwise end. EndOffset
  // 273 is 0x111 and shows as 11 01 00 00.
  EXPECT_EQ(
      bytes.substr(0, 25),
      std::string("\x38\x12\0\0\x01\0\0\0\x04\x03\x02\x01\xA0\x86\x01\0\x11\x01\0\0\x01\0\0\0\x16", 25));
  EXPECT_EQ(bytes.substr(25, 4), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(bytes.substr(29, 10), std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));

  // Starts at a value the check below rejects, so the zero has to come from the decoder.
  std::int32_t comment_length = -1;
  const ArchiveHeader back =
      ArchiveHeader::DecodeFixed(std::span<const std::uint8_t, kHeaderFixedSize>(
                                     reinterpret_cast<const std::uint8_t*>(bytes.data()), kHeaderFixedSize),
                                 comment_length);
  EXPECT_EQ(comment_length, 0);
  EXPECT_EQ(back.ArchiveID, header.ArchiveID);
  EXPECT_EQ(back.ArchiveInfo.CompressedSize, 100000.0);
  EXPECT_EQ(back.Segment, 1);
}

TEST(FileEntryRecord, IsFortyFiveBytesPlusTheNameAndRoundTrips) {
  FileEntry entry;
  entry.Name = "DB.def";
  entry.Date = 45000.5;
  entry.Attr = 0x21;
  entry.Segment = 1;
  entry.Offset = 273;
  entry.Flags = EntryFlag::kFile | EntryFlag::kComplete;
  entry.Size = entry.PartSize = 100001;
  entry.CompressedSize = entry.PartCompressedSize = 1234;
  const std::string bytes = entry.Encode();
  ASSERT_EQ(bytes.size(), 45u + 6u);
  EXPECT_EQ(bytes.substr(0, 10), std::string("\x06\0\0\0DB.def", 10));

  FileEntry back;
  // The tail starts after the four-byte name length and the six bytes of the name, so a reader has
  // to take the name first.
  back.DecodeTail(std::span<const std::uint8_t, kEntryTailSize>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()) + 10, kEntryTailSize));
  EXPECT_EQ(back.Date, entry.Date);
  EXPECT_EQ(back.Attr, entry.Attr);
  EXPECT_EQ(back.Offset, entry.Offset);
  EXPECT_EQ(back.Flags, entry.Flags);
  EXPECT_EQ(back.Size, entry.Size);
  EXPECT_EQ(back.PartCompressedSize, entry.PartCompressedSize);
}

TEST(BlockHeaderRecord, KeepsTheSignOfTheLength) {
  const BlockHeader stored{-100000, 0xDEADBEEF};
  const auto bytes = stored.Encode();
  // -100000 is 0xFFFE7960 in two's complement, low byte first.
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0x60, 0x79, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE}));
  const BlockHeader back = BlockHeader::Decode(bytes);
  EXPECT_EQ(back.Length, -100000);
  EXPECT_EQ(back.Checksum, 0xDEADBEEFu);
}

}  // namespace
}  // namespace travesa::archive
