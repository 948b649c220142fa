#include "archive/archive_writer.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "archive/block_pipeline.h"
#include "archive/errors.h"
#include "archive/file_attributes.h"
#include "archive/file_stream.h"
#include "archive/messages.h"
#include "archive/run.h"
#include "archive/stored_names.h"
#include "archive/tick_count.h"
#include "base/utf8_path.h"

namespace travesa::archive {

namespace {

namespace fs = std::filesystem;

// Bytes a file of `size` bytes can take at most in the archive.
std::int64_t WorstCaseStoredSize(std::int64_t size, std::int32_t block_size, std::size_t name_length) {
  const std::int64_t blocks = size / block_size + 1;
  return static_cast<std::int64_t>(kEntryFixedSize + name_length) + size +
         blocks * static_cast<std::int64_t>(kBlockHeaderSize);
}

// Compresses a block when the archive allows it and zlib makes it shorter,
// else stores it, and computes the checksum of what is stored.
void EncodeBlock(Block& block, BlockCodec& codec, bool compress) {
  const std::size_t n = block.input_size;
  // In an uncompressed archive every block is stored, so zlib is not even asked.
  std::size_t compressed_size = n;
  if (compress) {
    const auto size = codec.Compress(block.input.data(), n, block.output.data(), block.output.size());
    if (!size) throw Error(messages::kCouldNotCompressBlock);
    compressed_size = *size;
  }
  const bool stored = compressed_size >= n;
  block.result = stored ? block.input.data() : block.output.data();
  block.result_size = stored ? n : compressed_size;
  block.header.Length = stored ? -static_cast<std::int32_t>(n) : static_cast<std::int32_t>(compressed_size);
  block.header.Checksum = BlockChecksum(block.result, block.result_size);
}

}  // namespace

ArchiveWriter::ArchiveWriter(const std::string& file, ArchiveLayout layout, RunCallbacks callbacks)
    : file_(file), callbacks_(std::move(callbacks)), kept_(layout.kept) {
  header_.Segment = 1;
  header_.BlockSize = layout.block_size;
  header_.Version = kFormatVersion;
  header_.ArchiveID = static_cast<std::int32_t>(TickCount());  // when it was created
  header_.ArchiveFlags = ArchiveFlag::kFinalSegment;
  if (layout.compressed) header_.ArchiveFlags |= ArchiveFlag::kCompressed;
  if (layout.solid) header_.ArchiveFlags |= ArchiveFlag::kSolid;
  header_.EndOffset = static_cast<std::int32_t>(header_.EncodedSize());

  CreateParentFolders(file_);
  stream_ = CreateFile(file_);
  WriteHeader();
  const bool compress = layout.compressed;
  pipeline_ = std::make_unique<BlockPipeline>(
      BlockThreads(compress), BlockBufferCapacity(layout.block_size),
      [compress](Block& block, BlockCodec& codec) { EncodeBlock(block, codec, compress); });
}

ArchiveWriter::~ArchiveWriter() = default;

bool ArchiveWriter::AddFolder(const std::string& folder) {
  Run run(callbacks_);
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::error_code error;
  const fs::path folder_path = travesa::base::Utf8Path(base);
  if (!fs::is_directory(folder_path, error)) return false;

  // Only regular files: a pipe or device would block or never end, and a
  // link would bring another file in under the link's name. Files in
  // subfolders are stored under their path below the folder, so a database
  // that came with them keeps them; links to folders are not followed.
  std::vector<std::string> names;
  std::int64_t total = 0;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder_path, error)) {
    std::error_code status_error;
    if (item.symlink_status(status_error).type() != fs::file_type::regular) continue;
    names.push_back(travesa::base::PathUtf8(item.path().lexically_relative(folder_path).generic_string<char8_t>()));
    total += static_cast<std::int64_t>(item.file_size(status_error));
  }
  run.SetTotal(static_cast<double>(total));

  for (const std::string& name : names) {
    const std::string path = base + "/" + name;
    if (path == file_) continue;  // the archive being written
    if (!AddEntry(path, StoredNameFromPath(name), name, run)) return false;
  }
  return true;
}

bool ArchiveWriter::AddFile(const std::string& path, const std::string& stored_name) {
  Run run(callbacks_);
  return AddEntry(path, stored_name, stored_name, run);
}

bool ArchiveWriter::AddEntry(const std::string& path, const std::optional<std::string>& stored_name,
                             const std::string& name, Run& run) {
  const auto attributes = ReadFileAttributes(path);
  if (!attributes) return false;

  FileEntry entry;
  entry.Name = stored_name.value_or(name);
  entry.Size = static_cast<std::int32_t>(
      std::min<std::int64_t>(attributes->Size, std::numeric_limits<std::int32_t>::max()));
  entry.Attr = attributes->Attr;
  entry.Date = attributes->Date;
  entry.Segment = header_.Segment;
  entry.Flags = EntryFlag::kFile;
  if (run.Total() == 0.0) run.SetTotal(entry.Size);

  try {
    if (!stored_name) throw Error(messages::WithName(messages::kNameNotStorable, name));
    if (header_.EndOffset + WorstCaseStoredSize(attributes->Size, header_.BlockSize, entry.Name.size()) >
        std::numeric_limits<std::int32_t>::max()) {
      throw Error(messages::WithName(messages::kFileTooLarge, path));
    }
    auto source = OpenFile(path);
    WriteFile(entry, *source, path, run);
  } catch (const std::exception& error) {
    run.Decide(error, entry);
    run.Count(entry.Size);
  }
  return true;
}

void ArchiveWriter::WriteFile(FileEntry& entry, FileStream& source, const std::string& path, Run& run) {
  stream_->Seek(header_.EndOffset);
  WriteFileEntry(entry);
  CompressData(entry, source, path, run);
  header_.EndOffset = static_cast<std::int32_t>(stream_->Position());
  entry.Flags |= EntryFlag::kComplete;
  stream_->Seek(entry.Offset);
  WriteFileEntry(entry);

  header_.ArchiveInfo.FileCount += 1;
  header_.SegmentInfo.FileCount += 1;
  header_.ArchiveInfo.Size += entry.Size;
  header_.ArchiveInfo.CompressedSize += entry.CompressedSize;
  header_.SegmentInfo.Size += entry.PartSize;
  header_.SegmentInfo.CompressedSize += entry.PartCompressedSize;
  WriteHeader();
}

void ArchiveWriter::CompressData(FileEntry& entry, FileStream& source, const std::string& path, Run& run) {
  std::int64_t read = 0;
  const auto read_block = [&](Block& block) {
    block.input_size = static_cast<std::size_t>(std::min<std::int64_t>(header_.BlockSize, entry.Size - read));
    if (!source.ReadExact(block.input.data(), block.input_size)) {
      throw Error(messages::WithName(messages::kFileReadError, path));
    }
    read += static_cast<std::int64_t>(block.input_size);
    return read < entry.Size;
  };
  const auto write_block = [&](Block& block) {
    const auto header_bytes = block.header.Encode();
    WriteBytes(header_bytes.data(), header_bytes.size());
    WriteBytes(block.result, block.result_size);

    const auto n = static_cast<std::int32_t>(block.input_size);
    const auto block_bytes = static_cast<std::int32_t>(kBlockHeaderSize + block.result_size);
    entry.PartSize += n;
    entry.CompressedSize += block_bytes;
    entry.PartCompressedSize += block_bytes;
    run.Advance(n);
    SendWrittenToDisk();
  };
  if (entry.Size > 0) pipeline_->Stream(read_block, write_block);
}

void ArchiveWriter::SendWrittenToDisk() {
  // Large enough steps that the disk writes long runs.
  constexpr std::int64_t kWriteBackStep = 8 * 1024 * 1024;
  const std::int64_t end = stream_->Position();
  if (!kept_ || end - write_back_from_ < kWriteBackStep) return;
  stream_->File().StartWriteBack(write_back_from_, end - write_back_from_);
  write_back_from_ = end;
}

void ArchiveWriter::WriteHeader() {
  header_.Signature = kSignature;
  const std::int64_t position = stream_->Position();
  stream_->Seek(0);
  const std::string bytes = header_.Encode();
  WriteBytes(bytes.data(), bytes.size());
  stream_->Seek(std::max(position, stream_->Position()));
}

void ArchiveWriter::WriteFileEntry(FileEntry& entry) {
  entry.Offset = static_cast<std::int32_t>(stream_->Position());
  const std::string bytes = entry.Encode();
  WriteBytes(bytes.data(), bytes.size());
}

void ArchiveWriter::WriteBytes(const void* data, std::size_t size) {
  if (!stream_->Write(data, size)) throw Error(messages::WithName(messages::kFileWriteError, file_));
}

}  // namespace travesa::archive
