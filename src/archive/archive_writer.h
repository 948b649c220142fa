#pragma once
// Writes a new archive file: a header, then each added file as an entry
// followed by its blocks. The header's totals change only once a file is
// complete, so a file that fails part-way leaves a consistent archive.
// Blocks are compressed on ArchiveThreads() threads; the bytes written are
// the same for any number of them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/failed_file.h"
#include "archive/format.h"

namespace travesa::archive {

class BlockPipeline;
class FileStream;
class Run;

struct ArchiveLayout {
  std::int32_t block_size;  // uncompressed bytes per block
  bool compressed;          // blocks that zlib shrinks are stored compressed
  bool solid;               // the single entry is an inner archive
  // The file is forced to the disk once complete: its bytes are sent on
  // their way as they are written, so the disk works while zlib does.
  bool kept = false;
};

class ArchiveWriter {
 public:
  // Creates `file` (and the folders above it), replacing any file of that
  // name, holding the header alone. Throws Error.
  ArchiveWriter(const std::string& file, ArchiveLayout layout, RunCallbacks callbacks);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  const ArchiveHeader& Header() const { return header_; }

  // Adds the regular files in `folder` and its subfolders under their paths
  // below it ("sub\\name"), in one run over their total size. False when the
  // folder does not exist or a file vanished before its turn; the files
  // added until then stay.
  bool AddFolder(const std::string& folder);
  // Adds the file at `path` under `stored_name` (Windows-1252 bytes) in a
  // run of its own; false when it is not a regular file.
  bool AddFile(const std::string& path, const std::string& stored_name);

 private:
  // `name` stands for the file in errors, and in the entry when it has no
  // stored name (a name Windows-1252 cannot hold).
  bool AddEntry(const std::string& path, const std::optional<std::string>& stored_name,
                const std::string& name, Run& run);
  void WriteFile(FileEntry& entry, FileStream& source, const std::string& path, Run& run);
  void CompressData(FileEntry& entry, FileStream& source, const std::string& path, Run& run);
  // Starts the disk on the bytes written since the last call, in steps.
  void SendWrittenToDisk();
  void WriteHeader();
  void WriteFileEntry(FileEntry& entry);
  void WriteBytes(const void* data, std::size_t size);

  std::string file_;
  RunCallbacks callbacks_;
  std::unique_ptr<FileStream> stream_;
  ArchiveHeader header_;
  std::unique_ptr<BlockPipeline> pipeline_;
  bool kept_;
  // Where the bytes not yet sent to the disk begin.
  std::int64_t write_back_from_ = 0;
};

}  // namespace travesa::archive
