#include "archive/archive_salvage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

#include "archive/block_codec.h"
#include "archive/database_file.h"
#include "archive/errors.h"
#include "archive/messages.h"
#include "base/little_endian.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "base/whole_file.h"

namespace travesa::archive {

namespace {

// Longest entry name the format's writers store.
constexpr std::int32_t kMaxNameLength = 260;
// Largest block size taken from a header: a damaged one must not make a
// single block claim the memory of the machine.
constexpr std::int32_t kMaxBlockSize = 16 * 1024 * 1024;
// What the inflated blocks may add up to, as a database folder's files may.
constexpr std::size_t kMaxInflated = std::size_t{1} << 31;

const std::uint8_t* At(std::string_view bytes, std::size_t at) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
}

class Salvage {
 public:
  explicit Salvage(SalvagedArchive& result) : result_(result) {}

  void Fault(ArchiveFault::Kind kind, std::int64_t at, std::string name = {}) {
    result_.faults.push_back({kind, at, std::move(name)});
  }

  // The block at `at`, its payload inflated into `out`; nullopt unless its
  // length fits, its checksum holds and it inflates within a block.
  std::optional<std::size_t> ReadBlock(std::string_view bytes, std::size_t at, std::int32_t block_size,
                                       bool compressed, std::string& out) {
    if (at + kBlockHeaderSize > bytes.size()) return std::nullopt;
    const BlockHeader header =
        BlockHeader::Decode(std::span<const std::uint8_t, kBlockHeaderSize>(At(bytes, at), kBlockHeaderSize));
    if (header.Length == 0 || header.Length == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(std::abs(header.Length));
    if (length > BlockBufferCapacity(block_size) || at + kBlockHeaderSize + length > bytes.size())
      return std::nullopt;
    const std::uint8_t* payload = At(bytes, at + kBlockHeaderSize);
    if (header.Length > 0) {
      if (!compressed || !LooksLikeZlib(payload, length)) return std::nullopt;
    } else if (length > static_cast<std::size_t>(block_size)) {
      return std::nullopt;
    }
    if (BlockChecksum(payload, length) != header.Checksum) return std::nullopt;
    if (header.Length < 0) {
      if (out.size() + length > kMaxInflated) return std::nullopt;
      out.append(reinterpret_cast<const char*>(payload), length);
      return kBlockHeaderSize + length;
    }
    buffer_.resize(static_cast<std::size_t>(block_size));
    const auto produced = codec_.Uncompress(payload, length, buffer_.data(), buffer_.size());
    if (!produced || out.size() + *produced > kMaxInflated) return std::nullopt;
    out.append(reinterpret_cast<const char*>(buffer_.data()), *produced);
    return kBlockHeaderSize + length;
  }

  // The entry whose header starts at `at` with all its blocks, and where
  // its data ends; nullopt unless every field is one a writer makes and
  // every block holds.
  std::optional<std::pair<SalvagedFile, std::size_t>> ReadEntry(std::string_view bytes, std::size_t at,
                                                                std::int32_t block_size, bool compressed) {
    std::optional<std::pair<FileEntry, std::size_t>> found = ReadEntryHeader(bytes, at);
    if (!found) return std::nullopt;
    SalvagedFile file{found->first, {}};
    std::size_t data = found->second;
    const FileEntry& entry = file.entry;
    if ((entry.Flags & EntryFlag::kFolder) != 0) {
      if (entry.Size != 0 || entry.CompressedSize != 0) return std::nullopt;
      return std::pair{std::move(file), data};
    }
    while (file.bytes.size() < static_cast<std::size_t>(entry.Size)) {
      const auto used = ReadBlock(bytes, data, block_size, compressed, file.bytes);
      if (!used) return std::nullopt;
      data += *used;
    }
    if (file.bytes.size() != static_cast<std::size_t>(entry.Size) ||
        data - found->second != static_cast<std::size_t>(entry.CompressedSize))
      return std::nullopt;
    return std::pair{std::move(file), data};
  }

  // The fields of an entry header at `at` and where its data starts.
  static std::optional<std::pair<FileEntry, std::size_t>> ReadEntryHeader(std::string_view bytes,
                                                                          std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    const std::int32_t length = base::GetI32LE(At(bytes, at));
    if (length < 1 || length > kMaxNameLength) return std::nullopt;
    const std::size_t tail_at = at + 4 + static_cast<std::size_t>(length);
    if (tail_at + kEntryTailSize > bytes.size()) return std::nullopt;
    FileEntry entry;
    entry.Name.assign(bytes.substr(at + 4, static_cast<std::size_t>(length)));
    if (!std::all_of(entry.Name.begin(), entry.Name.end(), IsNameByte)) return std::nullopt;
    entry.DecodeTail(std::span<const std::uint8_t, kEntryTailSize>(At(bytes, tail_at), kEntryTailSize));
    const bool file = (entry.Flags & EntryFlag::kFile) != 0;
    const bool folder = (entry.Flags & EntryFlag::kFolder) != 0;
    if (file == folder || (entry.Flags & EntryFlag::kCrypted) != 0 || entry.Size < 0 ||
        entry.CompressedSize < 0)
      return std::nullopt;
    return std::pair{std::move(entry), tail_at + kEntryTailSize};
  }

  // The entries of `bytes` from `at`: each found whole is kept; damage is
  // passed over to the next entry header whose blocks all hold.
  // `file_position` says where a byte of `bytes` came from in the database file.
  void WalkEntries(std::string_view bytes, std::size_t at, std::int32_t block_size, bool compressed,
                   const std::function<std::int64_t(std::size_t)>& file_position) {
    while (at < bytes.size()) {
      if (auto entry = ReadEntry(bytes, at, block_size, compressed)) {
        Keep(std::move(entry->first));
        at = entry->second;
        continue;
      }
      if (const auto header = ReadEntryHeader(bytes, at))
        Fault(ArchiveFault::Kind::kFileLost, file_position(at), header->first.Name);
      else
        Fault(ArchiveFault::Kind::kLostBytes, file_position(at));
      std::size_t next = at + 1;
      while (next < bytes.size() && !ReadEntry(bytes, next, block_size, compressed)) ++next;
      at = next;
    }
  }

  void Keep(SalvagedFile file) {
    if (!names_.insert(file.entry.Name).second) return;
    result_.files.push_back(std::move(file));
  }

 private:
  static bool IsNameByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && c != '/' && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' && c != '>' &&
           c != '|';
  }
  // A zlib stream's two first bytes: deflate, a window a writer uses, the
  // check bits right, no preset dictionary.
  static bool LooksLikeZlib(const std::uint8_t* payload, std::size_t length) {
    return length >= 2 && (payload[0] & 0x0F) == 8 && (payload[0] >> 4) <= 7 &&
           ((payload[0] << 8) | payload[1]) % 31 == 0 && (payload[1] & 0x20) == 0;
  }

  SalvagedArchive& result_;
  BlockCodec codec_;
  std::vector<std::uint8_t> buffer_;
  std::set<std::string> names_;
};

struct Header {
  ArchiveHeader header;
  std::size_t size = 0;
};

std::optional<Header> ReadHeader(std::string_view bytes) {
  if (bytes.size() < kHeaderFixedSize || base::GetI32LE(At(bytes, 0)) != kSignature) return std::nullopt;
  std::int32_t comment_length = 0;
  Header read;
  read.header = ArchiveHeader::DecodeFixed(
      std::span<const std::uint8_t, kHeaderFixedSize>(At(bytes, 0), kHeaderFixedSize), comment_length);
  if (comment_length < 0 || kHeaderFixedSize + static_cast<std::size_t>(comment_length) > bytes.size() ||
      read.header.BlockSize <= 0 || read.header.BlockSize > kMaxBlockSize ||
      read.header.Version > kFormatVersion)
    return std::nullopt;
  read.size = kHeaderFixedSize + static_cast<std::size_t>(comment_length);
  return read;
}

// What was read of the inner archive: runs of bytes, each after a gap
// that a damaged block left (the first one from the start).
struct InnerRun {
  std::string bytes;
  // Where each block's bytes start in `bytes`, and where the block is in
  // the database file.
  std::vector<std::pair<std::size_t, std::int64_t>> blocks;

  // The position in the database file of the block that held bytes[at].
  std::int64_t FilePosition(std::size_t at) const {
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), std::pair{at, INT64_MAX});
    return after == blocks.begin() ? 0 : std::prev(after)->second;
  }
};

// A header that counts other than its entries hold, said only of an
// archive otherwise sound: a damaged one is known not to hold its count.
void CheckTotals(const ArchiveHeader& header, const std::vector<FileEntry>& entries,
                 const SalvagedArchive& result, Salvage& salvage) {
  if (result.Sound() && !HeaderCounts(header, entries)) salvage.Fault(ArchiveFault::Kind::kTotalsDiffer, 0);
}

std::vector<FileEntry> EntriesOf(const SalvagedArchive& result) {
  std::vector<FileEntry> entries;
  for (const auto& file : result.files) entries.push_back(file.entry);
  return entries;
}

}  // namespace

SalvagedArchive SalvageArchive(std::string_view bytes) {
  SalvagedArchive result;
  Salvage salvage(result);
  const auto outer = ReadHeader(bytes);
  if (!outer) {
    salvage.Fault(ArchiveFault::Kind::kNoArchive, 0);
    return result;
  }
  const std::int32_t block_size = outer->header.BlockSize;
  if ((outer->header.ArchiveFlags & ArchiveFlag::kSolid) == 0) {
    salvage.WalkEntries(bytes, outer->size, block_size, /*compressed=*/true,
                        [](std::size_t at) { return static_cast<std::int64_t>(at); });
    CheckTotals(outer->header, EntriesOf(result), result, salvage);
    return result;
  }
  // The solid file's one entry, then its blocks, which inflate to the
  // inner archive.
  std::size_t at = outer->size;
  std::size_t end = bytes.size();
  const auto entry = Salvage::ReadEntryHeader(bytes, at);
  if (entry) {
    at = entry->second;
    end = std::min(end, at + static_cast<std::size_t>(entry->first.CompressedSize));
    if (at + static_cast<std::size_t>(entry->first.CompressedSize) > bytes.size())
      salvage.Fault(ArchiveFault::Kind::kCut, static_cast<std::int64_t>(bytes.size()));
  } else {
    salvage.Fault(ArchiveFault::Kind::kBlockDamaged, static_cast<std::int64_t>(at));
  }
  std::vector<InnerRun> runs(1);
  while (at < end) {
    const std::size_t inflated = runs.back().bytes.size();
    if (const auto used = salvage.ReadBlock(bytes, at, block_size, /*compressed=*/true, runs.back().bytes)) {
      runs.back().blocks.emplace_back(inflated, static_cast<std::int64_t>(at));
      at += *used;
      continue;
    }
    // The block the file was cut in is the cut, already said.
    if (end == bytes.size() && !result.Sound() && result.faults.back().kind == ArchiveFault::Kind::kCut &&
        at + kBlockHeaderSize + BlockBufferCapacity(block_size) > end)
      break;
    salvage.Fault(ArchiveFault::Kind::kBlockDamaged, static_cast<std::int64_t>(at));
    std::string probe;
    std::size_t next = at + 1;
    for (; next + kBlockHeaderSize < end; ++next) {
      probe.clear();
      if (salvage.ReadBlock(bytes, next, block_size, /*compressed=*/true, probe)) break;
    }
    if (next + kBlockHeaderSize >= end) break;
    runs.emplace_back();
    at = next;
  }
  // The first run starts with the inner archive's header; the others
  // wherever the damage left off.
  const auto inner = ReadHeader(runs.front().bytes);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t start = r == 0 && inner ? inner->size : 0;
    salvage.WalkEntries(runs[r].bytes, start, inner ? inner->header.BlockSize : block_size,
                        /*compressed=*/false,
                        [&run = runs[r]](std::size_t at) { return run.FilePosition(at); });
  }
  if (inner) {
    CheckTotals(inner->header, EntriesOf(result), result, salvage);
    if (entry) CheckTotals(outer->header, {entry->first}, result, salvage);
  } else if (result.Sound()) {
    salvage.Fault(ArchiveFault::Kind::kBlockDamaged, static_cast<std::int64_t>(outer->size));
  }
  return result;
}

SalvagedArchive SalvageDatabaseFile(const std::filesystem::path& file) {
  base::ReadFailure failure{};
  const auto bytes = base::ReadWholeFile(file, failure);
  if (!bytes) throw Error(base::WithName(messages::kCannotOpenFile, base::PathUtf8(file)));
  return SalvageArchive(*bytes);
}

}  // namespace travesa::archive
