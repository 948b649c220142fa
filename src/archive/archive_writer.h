#pragma once
// Writes a new archive file: a header, then each added file as an entry
// followed by its blocks. The header's totals change only once a file is
// complete, so a file that fails part-way leaves a consistent archive.
// Blocks are compressed on the run's threads (RunCallbacks::threads); the
// bytes written are the same for any number of them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "archive/failed_file.h"
#include "archive/format.h"
#include "archive/new_archive.h"
#include "archive/stored_date.h"

namespace travesa::archive {

class BlockPipeline;
class FileStream;
class Run;

class ArchiveWriter {
 public:
  // Creates `file` (and the folders above it), replacing any file of that
  // name, holding the header alone. Throws Error.
  ArchiveWriter(const std::filesystem::path& file, ArchiveLayout layout, RunCallbacks callbacks);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  const ArchiveHeader& Header() const { return header_; }

  // Adds the regular files in `folder` and its subfolders under their paths
  // below it ("sub\\name"), in one run over their total size. False when the
  // folder does not exist or a file vanished before its turn; the files
  // added until then stay.
  bool AddFolder(const std::filesystem::path& folder);
  // Adds the file at `path` under `stored_name` (Windows-1252 bytes) in a
  // run of its own; false when it is not a regular file.
  bool AddFile(const std::filesystem::path& path, const std::string& stored_name);

  // Fills `size` bytes at `data` with the next bytes of a file, front to
  // back; false when they cannot be read.
  using ReadExact = std::function<bool(std::uint8_t* data, std::size_t size)>;
  // Adds the bytes `read` delivers, `attributes.Size` of them, under
  // `stored_name` in a run of its own. Nothing is asked: whatever fails,
  // `read` included, is thrown, the archive keeping the files before.
  void AddBytes(const std::string& stored_name, const FileAttributes& attributes, const ReadExact& read);

 private:
  // `name` stands for the file in errors, and in the entry when it has no
  // stored name (a name Windows-1252 cannot hold).
  bool AddEntry(const std::string& path, const std::optional<std::string>& stored_name,
                const std::string& name, Run& run);
  // Throws Error when the file would take the archive past what it can hold.
  void CheckRoomFor(const FileEntry& entry, std::int64_t size, const std::string& name) const;
  // `name` stands for the source in a read error.
  void WriteFile(FileEntry& entry, const ReadExact& read, const std::string& name, Run& run);
  void CompressData(FileEntry& entry, const ReadExact& read, const std::string& name, Run& run);
  // Starts the disk on the bytes written since the last call, in steps.
  void SendWrittenToDisk();
  void WriteHeader();
  void WriteFileEntry(FileEntry& entry);
  void WriteBytes(const void* data, std::size_t size);

  std::string file_;  // UTF-8
  RunCallbacks callbacks_;
  std::unique_ptr<FileStream> stream_;
  ArchiveHeader header_;
  std::unique_ptr<BlockPipeline> pipeline_;
  bool kept_;
  StoredDates dates_;  // of the files it adds
  // Where the bytes not yet sent to the disk begin.
  std::int64_t write_back_from_ = 0;
};

}  // namespace travesa::archive
