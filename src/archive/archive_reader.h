#pragma once
// Reads an archive: lists its entries, checks every block, and writes the
// stored files below a folder. Each listing, check or extraction walks the
// entries in archive order; a file is read again from its header each
// time, a stream (the inner archive of a database file, see EntryStream)
// only once. Blocks are checked and inflated on the run's threads
// (RunCallbacks::threads), and written in order.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/expansion_bound.h"
#include "archive/failed_file.h"
#include "archive/format.h"
#include "archive/stored_date.h"

namespace travesa::archive {

class ArchiveSource;
struct Block;
class BlockPipeline;
class Run;

class ArchiveReader {
 public:
  // Opens `file` and reads its header. Throws Error (a file that cannot be
  // opened, a wrong signature, an unknown version) or Damaged.
  ArchiveReader(const std::filesystem::path& file, RunCallbacks callbacks);
  // Reads the archive held by `source`, `name` standing for it in messages.
  ArchiveReader(std::unique_ptr<ArchiveSource> source, const std::string& name, RunCallbacks callbacks);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  const ArchiveHeader& Header() const { return header_; }
  // True when the header counts no file.
  bool IsEmpty() const;
  // What the entries may declare and deliver from now on; the format's own
  // limits until set. Every walk refuses an archive whose entries pass it or
  // repeat a name, and an entry whose blocks deliver other than its declared
  // size fails. A file is refused before any byte is written; a stream as
  // far as it has got.
  void SetExpansionBound(ExpansionBound bound) { bound_ = bound; }

  // Where an entry's bytes are written (a file's name, or the folder a
  // folder entry makes); nullopt leaves it out, told to on_left_out.
  using Placement = std::function<std::optional<std::string>(const FileEntry& entry)>;

  // The entries in archive order.
  std::vector<FileEntry> List();
  // Writes every entry below `folder` (see SafeDestination); an entry whose
  // name would leave the folder is left out.
  void ExtractAll(const std::filesystem::path& folder);
  // Writes every entry where `place` says.
  void ExtractAll(const Placement& place);
  // Reads every block of every entry and checks its checksum; writes
  // nothing. Returns the entries checked.
  std::vector<FileEntry> VerifyAll();
  // The bytes of the first entry (the inner archive of a database file),
  // read as they are inflated. The reader must outlive the stream, and
  // reads nothing else meanwhile.
  std::unique_ptr<ArchiveSource> OpenFirstEntry();
  // The entry the last OpenFirstEntry read.
  const FileEntry& FirstEntry() const { return first_entry_; }
  // True when bytes follow the end of the last complete entry: what a
  // writer that did not finish the entry after it leaves.
  bool HasBytesPastEnd() const;

  class BlockSink;

 private:
  void ReadHeader();
  void AdmitAllEntries();
  void ReadFileEntry(FileEntry& entry);
  // Reads exactly `size` bytes; a short read means damage.
  void ReadBytes(void* data, std::size_t size);
  // Reads the header again (a file) and hands each entry, checked against
  // the archive's bounds, to `visit`, which leaves the source past its data.
  void ForEachEntry(const std::function<void(FileEntry&)>& visit);
  void CheckEntryBounds(const FileEntry& entry, std::int64_t position) const;
  void ExtractFile(const FileEntry& entry, const std::string& destination, Run& run);
  void VerifyFile(const FileEntry& entry, Run& run);
  // The failed file goes to the run's decision (which may stop it); its
  // partial progress is taken back and its data skipped. A failure of the
  // source itself is the archive's, not the file's: it goes on up.
  void GiveUpFile(const std::exception& error, const FileEntry& entry, double done_before, Run& run);
  // Fills the blocks of `entry`, whose data starts at the source's
  // position, one by one.
  std::function<bool(Block&)> BlockReader(const FileEntry& entry);
  void ExtractData(const FileEntry& entry, BlockSink& sink, Run& run);
  // ExtractData, failing the entry when its blocks deliver more or fewer
  // bytes than it declares; no byte past the declared size reaches `sink`.
  void ExtractDeclaredSize(const FileEntry& entry, BlockSink& sink, Run& run);
  BlockPipeline& Pipeline();
  // Goes past the data of `entry`, wherever the source stands within it.
  void SkipData(const FileEntry& entry, Run& run);

  std::string name_;
  RunCallbacks callbacks_;
  ExpansionBound bound_ = kFormatBound;
  std::unique_ptr<ArchiveSource> source_;
  ArchiveHeader header_;
  FileEntry first_entry_;
  // Made at the first extraction, for the block size of the header.
  std::unique_ptr<BlockPipeline> pipeline_;
  StoredDates dates_;  // of the files it writes
  std::int32_t pipeline_block_size_ = 0;
};

}  // namespace travesa::archive
