#pragma once
// Reads an archive file: lists its entries, checks every block, and writes
// the stored files below a folder. Each listing, check or extraction reads
// the header again and walks the entries in archive order. Blocks are
// checked and inflated on ArchiveThreads() threads, and written in order.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/expansion_bound.h"
#include "archive/failed_file.h"
#include "archive/format.h"

namespace travesa::archive {

class BlockPipeline;
class FileStream;
class Run;

class ArchiveReader {
 public:
  // Opens `file` and reads its header. Throws Error (a file that cannot be
  // opened, a wrong signature, an unknown version) or Damaged.
  ArchiveReader(const std::string& file, RunCallbacks callbacks);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  const ArchiveHeader& Header() const { return header_; }
  // True when the header counts no file.
  bool IsEmpty() const;
  // What the entries may declare and deliver from now on; the format's own
  // limits until set. Every walk refuses an archive whose entries pass it or
  // repeat a name, and an entry whose blocks deliver other than its declared
  // size fails.
  void SetExpansionBound(ExpansionBound bound) { bound_ = bound; }

  // The entries in archive order.
  std::vector<FileEntry> List();
  // Writes every entry below `folder` (see SafeDestination); an entry whose
  // name would leave the folder is skipped.
  void ExtractAll(const std::string& folder);
  // Reads every block of every entry and checks its checksum; writes nothing.
  void VerifyAll();
  // Writes the first entry to `destination`, reporting 0 to 50 %.
  void ExtractFirst(const std::string& destination);

  class BlockSink;

 private:
  void ReadHeader();
  void AdmitAllEntries();
  void ReadFileEntry(FileEntry& entry);
  // Reads exactly `size` bytes; a short read means damage.
  void ReadBytes(void* data, std::size_t size);
  // Reads the header again and hands each entry, checked against the
  // archive's bounds, to `visit`, which leaves the stream past its data.
  void ForEachEntry(const std::function<void(FileEntry&)>& visit);
  void CheckEntryBounds(const FileEntry& entry, std::int64_t position) const;
  void ExtractFile(const FileEntry& entry, const std::string& destination, Run& run);
  void VerifyFile(const FileEntry& entry, Run& run);
  // The failed file goes to the run's decision (which may stop it); its
  // partial progress is taken back and its data skipped.
  void GiveUpFile(const std::exception& error, const FileEntry& entry, double done_before, Run& run);
  void ExtractData(const FileEntry& entry, BlockSink& sink, Run& run);
  // ExtractData, failing the entry when its blocks deliver more or fewer
  // bytes than it declares; no byte past the declared size reaches `sink`.
  void ExtractDeclaredSize(const FileEntry& entry, BlockSink& sink, Run& run);
  BlockPipeline& Pipeline();
  // Goes past the data of the entry at `offset`, read again: after a
  // failure the stream may stand anywhere.
  void SkipFile(std::int32_t offset, Run& run);
  // Goes past the data of the entry just read.
  void SkipData(const FileEntry& entry, Run& run);

  std::string file_;
  RunCallbacks callbacks_;
  ExpansionBound bound_ = kFormatBound;
  std::unique_ptr<FileStream> stream_;
  ArchiveHeader header_;
  // Made at the first extraction, for the block size of the header.
  std::unique_ptr<BlockPipeline> pipeline_;
  std::int32_t pipeline_block_size_ = 0;
};

}  // namespace travesa::archive
