#pragma once
// Database files: a compressed solid archive whose single entry is an
// uncompressed inner archive (made in the temporary folder) holding the
// files of a database folder. A plain archive is read as well, its entries
// being the files.

#include <memory>
#include <string>
#include <vector>

#include "archive/failed_file.h"
#include "archive/format.h"

namespace travesa::archive {

class ArchiveReader;
class TempFile;

class DatabaseFile {
 public:
  // Packs the regular files in `folder` and its subfolders into a new database file
  // `file` (replacing any file of that name): progress runs to 100 % while
  // the inner archive is written, and again while it is compressed. False
  // when the folder does not exist or a file vanished before its turn; the
  // file then holds the files added until then. On an error no file is
  // left under `file`.
  static bool Pack(const std::string& folder, const std::string& file, const RunCallbacks& callbacks);

  // Opens an existing database file, unpacking its inner archive into the
  // temporary folder (progress 0 to 50 %). Throws Error when `file` is
  // missing, unreadable or no archive.
  DatabaseFile(const std::string& file, RunCallbacks callbacks);
  // Removes the unpacked inner archive.
  ~DatabaseFile();
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  // True when the file holds no file. Opening never writes to `file`.
  bool IsEmpty() const;
  // Writes every file below `folder`, which is created when missing. The
  // files may together expand to kDatabaseFolderBound; one that repeats a
  // name or passes the bound refuses the whole file (Error) before anything
  // is written.
  void UnpackInto(const std::string& folder);
  // The files in archive order.
  std::vector<FileEntry> List();
  // Reads every block of every file and checks its checksum and that the
  // blocks make the file's declared size.
  void Verify();

  // The header of the database file itself.
  const ArchiveHeader& OuterHeader() const { return outer_header_; }
  // The header of the archive holding the files (the inner one of a solid file).
  const ArchiveHeader& InnerHeader() const;

 private:
  RunCallbacks callbacks_;
  ArchiveHeader outer_header_;
  std::unique_ptr<TempFile> inner_file_;
  std::unique_ptr<ArchiveReader> files_;
};

}  // namespace travesa::archive
