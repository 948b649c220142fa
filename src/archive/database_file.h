#pragma once
// Database files: a compressed solid archive whose single entry is an
// uncompressed inner archive holding the files of a database folder. The
// inner archive is compressed as it is made when packing, and read as
// its blocks are inflated when unpacking, listing or verifying. A plain
// archive is read as well, its entries being the files.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/failed_file.h"
#include "archive/format.h"

namespace travesa::archive {

class ArchiveReader;

class DatabaseFile {
 public:
  // Packs the regular files in `folder` and its subfolders into a new database file
  // `file` (replacing any file of that name): progress runs to 100 % once
  // while the inner archive is made and compressed together. A folder that
  // changes on the way is packed again through a temporary file, with a run
  // for each. False when the folder does not exist or a file vanished
  // before its turn then; the file holds the files added until then. A
  // folder of more files than a database holds is refused (Error) before
  // `file` is made. On an error no file is left under `file`.
  static bool Pack(const std::filesystem::path& folder, const std::filesystem::path& file,
                   const RunCallbacks& callbacks);

  // Opens an existing database file and reads its headers (for a solid
  // file, the inner archive's from its first block). Throws NoSuchFile when
  // no file has the name, Error when `file` is unreadable or no archive,
  // Damaged when what it read is damaged or its writer did not finish it
  // (a solid file counting no entry, with bytes after its header); damage
  // further in is met by the walks below.
  DatabaseFile(const std::filesystem::path& file, RunCallbacks callbacks);
  // The road of every reader of a database file's files: opens it as above,
  // and throws HoldsNoFile when it holds no file, since a file without
  // files has nothing to unpack or check and must not pass for sound.
  static std::unique_ptr<DatabaseFile> OpenWithFiles(const std::filesystem::path& file,
                                                     RunCallbacks callbacks);
  ~DatabaseFile();
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  // True when the file holds no file. Nothing here writes to `file`.
  bool IsEmpty() const;
  // Writes every file below `folder`, which is created when missing;
  // progress runs to 100 %. The files may together expand to
  // kDatabaseFolderBound; one that repeats a name or passes the bound
  // refuses the whole file (Error). The files are moved into `folder` only
  // once the whole file was read: on any error the folder is left as it
  // was (and removed when this made it).
  void UnpackInto(const std::filesystem::path& folder);
  // The files in archive order.
  std::vector<FileEntry> List();
  // Reads every block of every file and checks its checksum and that the
  // blocks make the file's declared size; returns the files checked.
  std::vector<FileEntry> Verify();

  // The entries of the database file itself: a solid file's one entry,
  // its inner archive (none when it has none), or a plain archive's files.
  std::vector<FileEntry> OuterEntries();

  // The header of the database file itself.
  const ArchiveHeader& OuterHeader() const { return outer_header_; }
  // The header of the archive holding the files (the inner one of a solid
  // file; all zeros for a solid file without an entry).
  const ArchiveHeader& InnerHeader() const { return inner_header_; }

 private:
  // The reader of the files' archive for one walk: the file itself, or the
  // inner archive read afresh from the start. Null when there is none.
  ArchiveReader* Files();

  std::string file_;  // UTF-8, for messages
  RunCallbacks callbacks_;
  std::unique_ptr<ArchiveReader> outer_;
  ArchiveHeader outer_header_;
  ArchiveHeader inner_header_;
  bool solid_ = false;
  // The inner archive's reader, not yet walked when `inner_fresh_`.
  std::unique_ptr<ArchiveReader> inner_;
  bool inner_fresh_ = false;
};

// Whether `header` counts what `entries` hold, as a writer counts them.
bool HeaderCounts(const ArchiveHeader& header, const std::vector<FileEntry>& entries);

// True when `file` opens as an archive: only its header is read, whatever
// its name; false for anything else, a folder or a missing name included.
// Throws FileInUse when another program holds it, since then nothing is
// known of what it holds.
bool IsDatabaseFile(const std::filesystem::path& file);

}  // namespace travesa::archive
