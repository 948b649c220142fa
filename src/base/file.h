#pragma once
// An open regular file with positioned reads and writes: the layers' one way
// to a file's bytes, on POSIX systems and on Windows alike (full Unicode
// names, see utf8_path.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace travesa::base {

class File {
 public:
  enum class Mode {
    kRead,               // an existing file, read only
    kCreate,             // created or truncated, read and write; never through a link (POSIX)
    kCreateToMove,       // the same, for a file then moved into its place by MoveOpenOver
    kCreateNew,          // created only when nothing (not even a link) has the name; read and write;
                         // for the user alone (POSIX 0600)
    kCreateNewDocument,  // the same, with the permissions the user's files usually get
                         // (the umask's), for a file the user keeps
  };

  // nullptr when the file cannot be opened so, or is not a regular file
  // (a folder or device is refused); `error` says why. A file another
  // program holds without sharing gives std::errc::device_or_resource_busy.
  static std::unique_ptr<File> Open(const std::filesystem::path& path, Mode mode, std::error_code& error);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to `size` bytes at `offset`: the count read (0 at the end of the
  // file), or -1 on an error.
  std::ptrdiff_t ReadSomeAt(std::int64_t offset, void* data, std::size_t size);
  // False when fewer than `size` bytes could be read.
  bool ReadExactAt(std::int64_t offset, void* data, std::size_t size);
  // False when not every byte could be written (disk full, I/O error);
  // `error` says why.
  bool WriteAt(std::int64_t offset, const void* data, std::size_t size, std::error_code& error);
  bool WriteAt(std::int64_t offset, const void* data, std::size_t size);
  std::int64_t Size() const;
  // Forces what was written to the disk.
  bool Flush();
  // Sends the bytes written in a range on their way to the disk without
  // waiting for them, so that a Flush that follows has less to wait for.
  void StartWriteBack(std::int64_t offset, std::int64_t size);
  // The last-write time, in seconds since 1970 (UTC).
  void SetLastWriteTime(std::int64_t unix_seconds);
  // RenameOver for this file, open as kCreateToMove under the name `from`:
  // on Windows through this handle, which spares opening it again by name
  // (under Wine three requests to its server), elsewhere by name.
  std::error_code MoveOpenOver(const std::filesystem::path& from, const std::filesystem::path& to);

 private:
  explicit File(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;  // a descriptor, or a Windows HANDLE
};

// What the archive records of a file: its size, whether it is read-only, and
// its last-write time in seconds since 1970 (UTC).
struct FileInfo {
  std::int64_t size = 0;
  bool read_only = false;
  std::int64_t last_write = 0;
};

// nullopt when `path` is not an existing regular file.
std::optional<FileInfo> ReadFileInfo(const std::filesystem::path& path);
// Read-only removes every write permission; otherwise the owner may write.
// A path that is not a regular file (or a link) is left alone.
void SetReadOnly(const std::filesystem::path& path, bool read_only);

// Moves `from` over `to`, replacing it in one step and forced to the disk
// before returning: a crash leaves one or the other whole.
std::error_code MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts `from` in the place of `to`, the file `to` held staying under
// `backup` (which must not exist): `to` is never missing, so a process killed
// at any point leaves it whole, old or new (the old one then under both
// names). With nothing at `to`, `from` just moves there. Where the file
// system cannot give a file a second name (no hard links), `to` moves to
// `backup` first, and a kill between the two moves leaves only the backup.
std::error_code ReplaceKeepingBackup(const std::filesystem::path& from, const std::filesystem::path& to,
                                     const std::filesystem::path& backup);
// The same replacement in one step, left to the system's cache: for scratch
// files, and for folders synced as a whole afterwards.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Forces a file's bytes, or a folder's entries (the names made, renamed or
// removed in it), to the disk. A file system (or system) that cannot sync a
// folder is not an error; anything else that fails is returned.
std::error_code SyncToDisk(const std::filesystem::path& path);
// The name under which std::filesystem's calls reach `path` whatever its
// length: on Windows, for a name of MAX_PATH characters or more, the "\\?\"
// form (see win32_calls.h), without which they take the file for missing;
// elsewhere `path` itself. For those calls only: names shown or compared
// stay as they were.
std::filesystem::path SystemName(const std::filesystem::path& path);

// Makes `folder` and the folders above it that are missing, as
// std::filesystem::create_directories does, whatever its length; the error
// is the system's own (on Windows the C library's calls a name too long
// "missing").
std::error_code MakeFolders(const std::filesystem::path& folder);

// A name directly in a folder, with its kind as listed: a link (a reparse
// point on Windows) is a link, whatever it points to.
struct FolderEntry {
  std::filesystem::path path;
  std::filesystem::file_type type = std::filesystem::file_type::unknown;
};

// The names directly in `folder` (none when it cannot be read), however
// long its path: std::filesystem's listing does not reach past MAX_PATH on
// Windows.
std::vector<FolderEntry> FolderEntries(const std::filesystem::path& folder);

// The names in `folder` and in its subfolders, each folder before what it
// holds; links are listed, never followed.
std::vector<FolderEntry> EntriesUnder(const std::filesystem::path& folder);

// Removes `path` and, for a folder, all it holds, read-only files too; the
// links found in it are removed, never followed. Each name is tried once,
// so one the system lists but cannot remove stays instead of being retried
// for ever. False when something stayed.
bool RemoveAll(const std::filesystem::path& path);

// Forces every regular file directly in `folder` (links are not followed),
// then the folder's entries, to the disk; the first failure is returned.
std::error_code SyncFolderFiles(const std::filesystem::path& folder);

}  // namespace travesa::base
