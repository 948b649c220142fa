/*
 * Builds an archive file one entry at a time. Folder, file and in-memory additions all end in
 * WriteFile, which places the entry header, streams the data through the block pipeline (read,
 * encode, write) and then rewrites the entry header and the archive header with the final figures.
 * The archive header's EndOffset links the calls: each entry starts there, and it moves on only
 * once an entry's blocks are all written.
 */
#include "archive/archive_writer.h"

#include <algorithm>

#include "archive/block_pipeline.h"
#include "archive/errors.h"
#include "archive/file_attributes.h"
#include "archive/file_stream.h"
#include "archive/folder_files.h"
#include "archive/messages.h"
#include "archive/run.h"
#include "archive/stored_names.h"
#include "base/message_text.h"
#include "base/stop_for_tests.h"
#include "base/utf8_path.h"

namespace travesa::archive {

namespace {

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
  // Equal counts as stored, which also covers an uncompressed archive, where compressed_size is
  // still n and the output buffer was never filled. With n = 1000, a result of 400 gives Length
  // 400, while 1000 or more gives Length -1000; the sign tells a reader whether to inflate.
  const bool stored = compressed_size >= n;
  block.result = stored ? block.input.data() : block.output.data();
  block.result_size = stored ? n : compressed_size;
  block.header.Length = stored ? -static_cast<std::int32_t>(n) : static_cast<std::int32_t>(compressed_size);
  // Taken over the bytes as stored, so a block can be checked before it is inflated.
  block.header.Checksum = BlockChecksum(block.result, block.result_size);
}

}  // namespace

ArchiveWriter::ArchiveWriter(const std::filesystem::path& file, ArchiveLayout layout, RunCallbacks callbacks)
    : file_(base::PathUtf8(file)),
      callbacks_(std::move(callbacks)),
      header_(NewArchiveHeader(layout)),
      kept_(layout.kept) {
  CreateParentFolders(file_);
  stream_ = CreateFile(file_);
  WriteHeader();
  const bool compress = layout.compressed;
  // The lambda holds its own copy of the flag, since it outlives the constructor's layout
  // parameter.
  pipeline_ = std::make_unique<BlockPipeline>(
      BlockThreads(compress, callbacks_.threads), BlockBufferCapacity(layout.block_size),
      [compress](Block& block, BlockCodec& codec) { EncodeBlock(block, codec, compress); });
}

ArchiveWriter::~ArchiveWriter() = default;

// False when the folder cannot be listed or a file's attributes cannot be read; entries added
// before that stay in the archive.
bool ArchiveWriter::AddFolder(const std::filesystem::path& folder) {
  Run run(callbacks_);
  const auto listing = ListFolderFiles(base::PathUtf8(folder));
  if (!listing) return false;
  run.SetTotal(static_cast<double>(listing->total_size));
  for (const FolderFile& file : listing->files) {
    if (file.path == file_) continue;  // the archive being written
    if (!AddEntry(file.path, StoredNameFromPath(file.name), file.name, run)) return false;
  }
  return true;
}

bool ArchiveWriter::AddFile(const std::filesystem::path& path, const std::string& stored_name) {
  Run run(callbacks_);
  return AddEntry(base::PathUtf8(path), stored_name, stored_name, run);
}

// Failures go straight to the caller here, where AddEntry hands them to the run's decision.
void ArchiveWriter::AddBytes(const std::string& stored_name, const FileAttributes& attributes,
                             const ReadExact& read) {
  Run run(callbacks_);
  FileEntry entry = NewFileEntry(stored_name, attributes, header_.Segment);
  run.SetTotal(entry.Size);
  CheckRoomFor(entry, attributes.Size, stored_name);
  WriteFile(entry, read, stored_name, run);
}

bool ArchiveWriter::AddEntry(const std::string& path, const std::optional<std::string>& stored_name,
                             const std::string& name, Run& run) {
  const auto attributes = ReadFileAttributes(path, dates_);
  if (!attributes) return false;

  // Falls back to the plain name so that a file whose name cannot be stored still has an entry to
  // report when the throw below is caught.
  FileEntry entry = NewFileEntry(stored_name.value_or(name), *attributes, header_.Segment);
  if (run.Total() == 0.0) run.SetTotal(entry.Size);

  try {
    if (!stored_name) throw Error(base::WithName(messages::kNameNotStorable, name));
    CheckRoomFor(entry, attributes->Size, path);
    auto source = OpenFile(path);
    WriteFile(
        entry, [&](std::uint8_t* data, std::size_t size) { return source->ReadExact(data, size); }, path,
        run);
  } catch (const std::exception& error) {
    run.Decide(error, entry);
    run.Count(entry.Size);
  }
  return true;
}

// Must pass before anything is written, because WriteFile and CompressData narrow positions and
// sizes to 32 bits.
void ArchiveWriter::CheckRoomFor(const FileEntry& entry, std::int64_t size, const std::string& name) const {
  if (!ArchiveHasRoomFor(header_, size, entry.Name.size()))
    throw Error(base::WithName(messages::kFileTooLarge, name));
}

void ArchiveWriter::WriteFile(FileEntry& entry, const ReadExact& read, const std::string& name, Run& run) {
  stream_->Seek(header_.EndOffset);
  WriteFileEntry(entry);
  CompressData(entry, read, name, run);
  // Read before seeking back, while the position is still the end of the data. If CompressData
  // throws, this is not reached, and the next entry overwrites the unfinished one.
  header_.EndOffset = static_cast<std::int32_t>(stream_->Position());
  entry.Flags |= EntryFlag::kComplete;
  // The rewrite fits exactly over the first header, as the name is unchanged and the fields after
  // it have a fixed size.
  stream_->Seek(entry.Offset);
  WriteFileEntry(entry);
  CountCompleteFile(header_, entry);
  WriteHeader();
}

void ArchiveWriter::CompressData(FileEntry& entry, const ReadExact& read, const std::string& name, Run& run) {
  std::int64_t taken = 0;
  const auto read_block = [&](Block& block) {
    // With a BlockSize of 65536 and a Size of 150000 the blocks take 65536, 65536 and 18928 bytes,
    // and the third call returns false. A file that has grown meanwhile is read only up to
    // entry.Size.
    block.input_size =
        static_cast<std::size_t>(std::min<std::int64_t>(header_.BlockSize, entry.Size - taken));
    block.MakeRoom(block.input_size, pipeline_->Capacity());
    if (!read(block.input.data(), block.input_size)) {
      throw Error(base::WithName(messages::kFileReadError, name));
    }
    taken += static_cast<std::int64_t>(block.input_size);
    return taken < entry.Size;
  };
  const auto write_block = [&](Block& block) {
    const auto header_bytes = block.header.Encode();
    WriteBytes(header_bytes.data(), header_bytes.size());
    WriteBytes(block.result, block.result_size);

    const auto n = static_cast<std::int32_t>(block.input_size);
    // The compressed sizes include each block's header, so they span all the data up to the next
    // entry.
    const auto block_bytes = static_cast<std::int32_t>(kBlockHeaderSize + block.result_size);
    entry.PartSize += n;
    entry.CompressedSize += block_bytes;
    entry.PartCompressedSize += block_bytes;
    run.Advance(n);
    SendWrittenToDisk();
    base::StopHereForTests("packing");
  };
  // An empty file gets no block at all: its Length would be 0, which has no sign to tell stored
  // from compressed.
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
  const std::int64_t position = stream_->Position();
  stream_->Seek(0);
  const std::string bytes = header_.Encode();
  WriteBytes(bytes.data(), bytes.size());
  // The first call starts at position 0 and must end after the header; later calls return to where
  // they were.
  stream_->Seek(std::max(position, stream_->Position()));
}

void ArchiveWriter::WriteFileEntry(FileEntry& entry) {
  entry.Offset = static_cast<std::int32_t>(stream_->Position());
  const std::string bytes = entry.Encode();
  WriteBytes(bytes.data(), bytes.size());
}

void ArchiveWriter::WriteBytes(const void* data, std::size_t size) {
  if (!stream_->Write(data, size)) ThrowWriteError(*stream_, file_);
}

}  // namespace travesa::archive
