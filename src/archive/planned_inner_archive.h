#pragma once
// The inner archive of a database file made as it is read, so that it never
// goes through a temporary file: the very bytes an uncompressed ArchiveWriter
// would write for a folder, produced front to back. Its header and entries
// hold sizes the writer learns only at the end, so they come from a plan of
// the folder made before the first byte; a folder that does not hold still
// until its files are read (a file gone, shorter or unreadable) ends the
// stream with FolderChanged, and the archive is then made the ordinary way.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/format.h"
#include "archive/new_archive.h"

namespace travesa::archive {

class FileStream;

// The folder is no longer as planned.
class FolderChanged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlannedInnerArchive {
 public:
  // The plan of `folder` in blocks of `block_size` bytes, or nullopt when
  // the writer would not write a plain archive of it: no folder, a name it
  // cannot store, or more than an archive holds.
  static std::optional<PlannedInnerArchive> Plan(const std::string& folder, std::int32_t block_size);
  ~PlannedInnerArchive();
  PlannedInnerArchive(PlannedInnerArchive&&) noexcept;
  PlannedInnerArchive& operator=(PlannedInnerArchive&&) noexcept;

  std::int64_t Size() const { return header_.EndOffset; }
  // Fills `data` with the next `size` bytes; throws FolderChanged, and
  // std::logic_error for a read past the end.
  void Read(std::uint8_t* data, std::size_t size);

 private:
  struct PlannedFile {
    std::string path;
    FileEntry entry;  // as it stands once the file is written whole
  };

  PlannedInnerArchive() = default;
  // Makes the next record or block ready in `pending_`.
  void Advance();

  ArchiveHeader header_;
  std::vector<PlannedFile> files_;

  // Bytes ready to hand out: a header, an entry, or a block with its header.
  std::vector<std::uint8_t> pending_;
  std::size_t pending_at_ = 0;
  std::size_t next_file_ = 0;
  std::unique_ptr<FileStream> current_;
  std::int64_t left_in_current_ = 0;
};

}  // namespace travesa::archive
