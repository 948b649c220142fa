#pragma once
// Shared pieces of the archive tests: a failed-file handler with scripted
// answers, packing and unpacking database files, and a raw view of archive
// bytes.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/database_file.h"
#include "testing/scratch_dir.h"

namespace travesa::archive::test {

// The layout of a plain compressed archive, as the outer one of a database
// file but without the solid flag.
inline constexpr ArchiveLayout kPlainLayout{100000, /*compressed=*/true, /*solid=*/false};

// The threads every run of these tests works on: TRAVESA_ARCHIVE_THREADS,
// read once as a program reads it, so that CTest's second pass of the suite
// with 1 works every block on the calling thread.
unsigned TestThreads();
// The callbacks of a run on TestThreads() that reports to `on_progress`
// and asks nothing: a failed file stops it with its own error.
RunCallbacks OnTestThreads(ProgressCallback on_progress = {});

// Answers the failed-file question from a script (kAbort once it runs out)
// and records what it was asked. Its runs work on TestThreads().
class ScriptedQuestion {
 public:
  struct Asked {
    std::string message, file;
  };
  explicit ScriptedQuestion(std::deque<FailedFileDecision> answers = {}) : answers_(std::move(answers)) {}

  RunCallbacks Callbacks(ProgressCallback on_progress = {});
  const std::vector<Asked>& asked() const { return asked_; }

 private:
  std::deque<FailedFileDecision> answers_;
  std::vector<Asked> asked_;
};

// Packs every file of `folder` into a new database file, as the workspace does.
bool Pack(const std::filesystem::path& folder, const std::filesystem::path& file);
// Unpacks a database file into `folder`; returns the questions asked.
std::vector<ScriptedQuestion::Asked> Unpack(const std::filesystem::path& file,
                                            const std::filesystem::path& folder,
                                            std::deque<FailedFileDecision> answers = {});
// The bytes of the inner archive of a database file.
std::string InnerArchiveBytes(const std::filesystem::path& file);

// The entries of a plain (not solid) archive file and their blocks, read
// straight from the bytes.
struct RawBlock {
  std::int32_t length;
  std::int64_t payload_offset;
};
struct RawEntry {
  FileEntry entry;
  std::vector<RawBlock> blocks;
};
ArchiveHeader ReadRawHeader(const std::string& bytes);
std::vector<RawEntry> ReadRawEntries(const std::string& bytes);

// Points the temporary folder (where inner archives go; TMPDIR, on Windows
// TMP) at `folder` for one test.
class TempFolderOverride {
 public:
  explicit TempFolderOverride(const std::filesystem::path& folder);
  ~TempFolderOverride();
  TempFolderOverride(const TempFolderOverride&) = delete;
  TempFolderOverride& operator=(const TempFolderOverride&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Bytes that zlib cannot shrink, and bytes it shrinks well.
std::string RandomBytes(std::size_t size, std::uint32_t seed);
std::string TableLikeBytes(std::size_t size);

// Folders of files, named for the test names, by shape: empty, an empty
// file, block boundaries, mixed blocks, many small files, a subfolder.
struct FolderShape {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;  // path below the folder, bytes
};
// Failures name the shape, not its files' bytes.
void PrintTo(const FolderShape& shape, std::ostream* out);
// Compressed and stored blocks alternate within one file.
FolderShape MixedBlocks();
std::vector<FolderShape> FolderShapes();
void WriteFolder(const std::filesystem::path& folder, const FolderShape& shape);

// The archive's identity is the time it was made; everything else must match.
std::string WithoutArchiveId(std::string bytes);

// The message of the exception `action` throws.
std::string MessageOf(const std::function<void()>& action);

}  // namespace travesa::archive::test
