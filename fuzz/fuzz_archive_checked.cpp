// Mutated archives whose block checksums are made right again, so that
// mutations reach the entry bookkeeping, the bounds and the decompression
// instead of stopping at the checksum. Odd first bytes take the repaired
// bytes as the inner archive of a database file (packed into a solid outer
// archive, as the program does); even ones open them as a plain archive.
// Any crash or sanitizer report is a finding, and so is a file that appears
// anywhere but below the extraction folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "archive/archive.h"
#include "archive/archive_writer.h"
#include "archive/block_codec.h"
#include "base/little_endian.h"
#include "base/temp_folder.h"
#include "database_file_exercise.h"

namespace {

namespace fs = std::filesystem;
using travesa::archive::ArchiveHeader;
using travesa::archive::FileEntry;

struct Scratch {
  travesa::base::TempFolder folder{"fuzz-archive-checked-"};
  fs::path root = folder.path();
  fs::path inner = root / "inner.arc";
  fs::path outer = root / "outer.qrw";
  fs::path extract = root / "out";
};

// Walks the entries as the reader does and writes each block's checksum
// over its payload; stops where the bytes no longer make sense.
void RepairChecksums(std::string& bytes) {
  auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (size < static_cast<std::int64_t>(travesa::archive::kHeaderFixedSize)) return;
  std::int32_t comment_length = 0;
  const ArchiveHeader header =
      ArchiveHeader::DecodeFixed(std::span<const std::uint8_t, travesa::archive::kHeaderFixedSize>(
                                     data, travesa::archive::kHeaderFixedSize),
                                 comment_length);
  if (comment_length < 0) return;
  std::int64_t at = static_cast<std::int64_t>(travesa::archive::kHeaderFixedSize) + comment_length;
  const std::int64_t end = std::min<std::int64_t>(header.EndOffset, size);
  while (at + 4 <= end) {
    const std::int32_t name_length = travesa::base::GetI32LE(data + at);
    if (name_length < 0 || at + 4 + name_length + std::int64_t{travesa::archive::kEntryTailSize} > end)
      return;
    at += 4 + name_length;
    FileEntry entry;
    entry.DecodeTail(std::span<const std::uint8_t, travesa::archive::kEntryTailSize>(
        data + at, travesa::archive::kEntryTailSize));
    at += travesa::archive::kEntryTailSize;
    const std::int64_t data_end = std::min<std::int64_t>(at + std::max(entry.PartCompressedSize, 0), end);
    while (at + std::int64_t{travesa::archive::kBlockHeaderSize} <= data_end) {
      const std::int64_t length = std::llabs(static_cast<std::int64_t>(travesa::base::GetI32LE(data + at)));
      const std::int64_t payload = at + travesa::archive::kBlockHeaderSize;
      if (length == 0 || payload + length > data_end) break;
      travesa::base::PutU32LE(
          data + at + 4, travesa::archive::BlockChecksum(data + payload, static_cast<std::size_t>(length)));
      at = payload + length;
    }
    at = data_end;
  }
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  if (size == 0) return 0;
  const bool as_database = (data[0] & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  RepairChecksums(bytes);
  WriteBytes(scratch.inner, bytes);
  fs::path opened = scratch.inner;
  if (as_database) {
    try {
      travesa::archive::ArchiveWriter outer(scratch.outer, {100000, true, true}, fuzz::OneThread());
      outer.AddFile(scratch.inner, "~Archiv-1.tmp");
      opened = scratch.outer;
    } catch (const std::exception&) {
      return 0;  // our own writer refusing the bytes is not what this target looks for
    }
  }
  fuzz::ExerciseDatabaseFile(opened, scratch.root, scratch.extract, {scratch.inner, scratch.outer});
  return 0;
}
