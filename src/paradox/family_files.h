#pragma once
// The files of a table family on disk (.DB, .PX, .VAL, .Xnn, .Ynn, .XGn,
// .YGn, .MB beside each other, their names in any case): finding them,
// reading one whole, and writing them all together.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "paradox/paradox_file.h"

namespace travesa::paradox {

// A file of a family as it is written, e.g. {"Val.X02", bytes}.
struct FamilyFile {
  std::string name;
  std::string bytes;
};

// Every file of the family of `file_name` in `folder`, matched without
// regard to case; in name order.
std::vector<std::filesystem::path> FamilyFiles(const std::filesystem::path& folder,
                                               const std::string& file_name);

// The same among the `entries` of one listing of the folder.
std::vector<std::filesystem::path> FamilyFiles(const std::vector<base::FolderEntry>& entries,
                                               const std::string& file_name);

// A table's .DB and its family's files, from one listing of its folder.
struct TableFiles {
  std::filesystem::path db_path;
  std::vector<std::filesystem::path> family;  // as FamilyFiles lists them
};
// The files of the table `name` in `folder` (see FindTableFile); nullopt
// when it has no .DB.
std::optional<TableFiles> FindTableFiles(const std::filesystem::path& folder, const std::string& name);

// The files of `family` (as FamilyFiles lists them) whose extension, in
// uppercase and without its dot, satisfies `wanted`; in name order. Reading
// a table asks for several kinds of its files: one listing serves them all,
// as on Windows a listing looks up every file in the folder.
std::vector<std::filesystem::path> FilesWhere(const std::vector<std::filesystem::path>& family,
                                              bool (*wanted)(const std::string& extension));

// The family files whose extension, in uppercase and without its dot,
// satisfies `wanted`; in name order.
std::vector<std::filesystem::path> FamilyFilesWhere(const std::filesystem::path& folder,
                                                    const std::string& file_name,
                                                    bool (*wanted)(const std::string& extension));

// The extension in uppercase without its dot: "x02" -> "X02".
std::string UpperExtension(const std::filesystem::path& path);

// The whole .DB or .PX file; throws Error naming the file when it cannot be
// opened or read.
std::string ReadTableFile(const std::filesystem::path& path);

// The whole file of a further family file (.Xnn, .VAL, ...); throws Error
// naming it and `table` when it cannot be read.
std::string ReadFamilyFile(const std::filesystem::path& path, const std::string& table);

// The first `size` bytes of such a file (all of it when shorter), and how
// long it is; throws as ReadFamilyFile.
struct FileStart {
  std::string bytes;
  std::uint64_t file_size = 0;
};
FileStart ReadFamilyFileStart(const std::filesystem::path& path, const std::string& table, std::size_t size);

// A file of a family as it is built: its name, and what hands its bytes to a
// sink piece by piece, in order, so that the whole file need not be held.
struct BuiltFile {
  std::string name;
  std::function<void(const format::ByteSink&)> write;
};

// The built file of bytes already held (`file` must outlive it).
BuiltFile HeldFile(const FamilyFile& file);

// All the bytes of a built file, in one piece.
FamilyFile Collected(const BuiltFile& file);

// Receives each file of a family as it is built. A sink writes a file's
// bytes, if it wants them, before it takes the next file: an index tree is
// built from what writing the file it points into found.
using FamilyFileSink = std::function<void(const BuiltFile&)>;

// Writes the files of a family beside each other as they are built, so that
// no more than a piece of a file need be held at a time: each goes to a
// temporary name in the folder first; Finish renames them over the old ones
// and removes family files of `file_name` that are no longer part of the
// table. Temporary files of an unfinished write are removed. Nothing is
// forced to the disk here: whoever keeps the folder syncs it when its work
// is done (base::SyncFolderFiles).
class FamilyWriter {
 public:
  FamilyWriter(std::filesystem::path folder, std::string file_name);
  FamilyWriter(const FamilyWriter&) = delete;
  FamilyWriter& operator=(const FamilyWriter&) = delete;
  ~FamilyWriter();

  // May be called from several threads at once.
  void Write(const BuiltFile& file);
  void Finish();

 private:
  std::filesystem::path folder_;
  std::string file_name_;
  std::mutex mutex_;
  std::vector<std::string> names_;
  // Each file written, by name, open until Finish moves it into its place.
  std::map<std::string, std::unique_ptr<base::File>> written_;
  bool finished_ = false;
};

}  // namespace travesa::paradox
