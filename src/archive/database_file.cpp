#include "archive/database_file.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "archive/archive_reader.h"
#include "archive/archive_source.h"
#include "archive/archive_writer.h"
#include "archive/errors.h"
#include "archive/expansion_bound.h"
#include "archive/file_attributes.h"
#include "archive/folder_files.h"
#include "archive/messages.h"
#include "archive/new_archive.h"
#include "archive/planned_inner_archive.h"
#include "archive/staged_folder.h"
#include "archive/stored_date.h"
#include "archive/temp_file.h"
#include "archive/tick_count.h"
#include "base/error_cause.h"
#include "base/file.h"
#include "base/message_text.h"
#include "base/utf8_path.h"

namespace travesa::archive {

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kBlockSize = 100000;
constexpr ArchiveLayout kOuterLayout{kBlockSize, /*compressed=*/true, /*solid=*/true, /*kept=*/true};
// The inner archive is stored as it is: the outer one compresses it whole.
constexpr ArchiveLayout kInnerLayout{kBlockSize, /*compressed=*/false, /*solid=*/false};

const fs::path& RequireName(const fs::path& file) {
  if (file.empty()) throw Error(messages::kFileNameNeeded);
  return file;
}

// A file of more entries than a database holds would be refused by every
// reader.
void RequireRoomForFiles(std::size_t count, const fs::path& folder) {
  if (count > static_cast<std::size_t>(kDatabaseFolderBound.entries))
    throw Error(base::WithName(messages::kFolderTooManyFiles, base::PathUtf8(folder)));
}

// The reader of the database file itself; a name no file has is told
// apart from a file that cannot be read, in the reader's words.
std::unique_ptr<ArchiveReader> OpenOuter(const fs::path& file, const RunCallbacks& callbacks) {
  try {
    return std::make_unique<ArchiveReader>(file, callbacks);
  } catch (const Damaged&) {
    throw;
  } catch (const Error& error) {
    std::error_code status_error;
    const fs::file_status status = fs::status(base::SystemName(file), status_error);
    if (!fs::exists(status)) throw NoSuchFile(error.what(), /*folder=*/false);
    if (fs::is_directory(status)) throw NoSuchFile(error.what(), /*folder=*/true);
    throw;
  }
}

// The inner archive compressed as it is made, which spares writing it out
// and reading it back. False, with `outer` to be made afresh, when the
// folder cannot be planned or changed on the way.
bool PackAsPlanned(const fs::path& folder, ArchiveWriter& outer) {
  auto plan = PlannedInnerArchive::Plan(base::PathUtf8(folder), kInnerLayout.block_size);
  if (!plan) return false;
  // Stored as the temporary file it stands for would be: a plain file written now.
  const FileAttributes inner{plan->Size(), kAttrArchive, DateFromUnixTime(std::time(nullptr))};
  try {
    outer.AddBytes(TempFileName(TickCount() + 1), inner, [&](std::uint8_t* data, std::size_t size) {
      plan->Read(data, size);
      return true;
    });
  } catch (const FolderChanged&) {
    return false;
  }
  return true;
}

// The inner archive written to a temporary file first, then compressed: the
// way for a folder that does not hold still, whose failures are asked about
// file by file.
bool PackThroughTempFile(const fs::path& folder, ArchiveWriter& outer, const RunCallbacks& callbacks) {
  // Gone before the sync, so that the disk is not kept busy with it.
  const TempFile inner;
  bool complete = false;
  {
    ArchiveWriter writer(base::Utf8Path(inner.Path()), kInnerLayout, callbacks);
    complete = writer.AddFolder(folder);
    RequireRoomForFiles(static_cast<std::size_t>(writer.Header().ArchiveInfo.FileCount), folder);
  }
  outer.AddFile(base::Utf8Path(inner.Path()), base::PathUtf8(base::Utf8Path(inner.Path()).filename()));
  return complete;
}

}  // namespace

bool DatabaseFile::Pack(const fs::path& folder, const fs::path& file, const RunCallbacks& callbacks) {
  RequireName(file);
  if (const auto listing = ListFolderFiles(base::PathUtf8(folder)))
    RequireRoomForFiles(listing->files.size(), folder);
  std::optional<ArchiveWriter> outer(std::in_place, file, kOuterLayout, callbacks);
  try {
    bool complete = true;
    if (!PackAsPlanned(folder, *outer)) {
      outer.emplace(file, kOuterLayout, callbacks);  // afresh
      complete = PackThroughTempFile(folder, *outer, callbacks);
    }
    if (outer->Header().ArchiveInfo.FileCount != 1)
      throw Error(base::WithName(messages::kCannotCreateFile, base::PathUtf8(file)));
    outer.reset();
    // The file is on the disk before anyone is told it was written.
    if (const std::error_code error = base::SyncToDisk(file))
      throw FileRefused(
          base::WithCause(base::WithName(messages::kFileWriteError, base::PathUtf8(file)), error),
          base::PathUtf8(file), error);
    return complete;
  } catch (...) {
    // A file that could not be completed must not pass for a database file.
    outer.reset();
    std::error_code ignored;
    fs::remove(base::SystemName(file), ignored);
    throw;
  }
}

DatabaseFile::DatabaseFile(const fs::path& file, RunCallbacks callbacks)
    : file_(base::PathUtf8(RequireName(file))),
      callbacks_(std::move(callbacks)),
      outer_(OpenOuter(file, callbacks_)) {
  outer_header_ = outer_->Header();
  solid_ = (outer_header_.ArchiveFlags & ArchiveFlag::kSolid) != 0;
  if (solid_ && outer_header_.SegmentInfo.FileCount <= 0 && outer_->HasBytesPastEnd())
    throw Damaged(messages::kUnfinished);
  if (!solid_) {
    outer_->SetExpansionBound(kDatabaseFolderBound);
    inner_header_ = outer_header_;
    return;
  }
  if (Files() != nullptr) {
    inner_header_ = inner_->Header();
    inner_fresh_ = true;  // the first walk takes it as it is
  }
}

DatabaseFile::~DatabaseFile() = default;

std::unique_ptr<DatabaseFile> DatabaseFile::OpenWithFiles(const fs::path& file, RunCallbacks callbacks) {
  auto database = std::make_unique<DatabaseFile>(file, std::move(callbacks));
  if (database->IsEmpty()) throw HoldsNoFile(base::WithName(messages::kHoldsNoFile, base::PathUtf8(file)));
  return database;
}

ArchiveReader* DatabaseFile::Files() {
  if (!solid_) return outer_.get();
  if (outer_header_.SegmentInfo.FileCount <= 0) return nullptr;
  if (inner_fresh_) {
    inner_fresh_ = false;
    return inner_.get();
  }
  // The stream of a walk is done with before the next one starts.
  inner_.reset();
  inner_ = std::make_unique<ArchiveReader>(outer_->OpenFirstEntry(), file_, callbacks_);
  inner_->SetExpansionBound(kDatabaseFolderBound);
  return inner_.get();
}

bool DatabaseFile::IsEmpty() const {
  return inner_header_.ArchiveInfo.FileCount + inner_header_.SegmentInfo.FileCount == 0;
}

void DatabaseFile::UnpackInto(const fs::path& folder) {
  if (folder.empty()) throw Error(messages::kNeedExtractPath);
  ArchiveReader* files = Files();
  if (files == nullptr) return;
  StagedFolder staged(folder);
  files->ExtractAll([&](const FileEntry& entry) { return staged.Place(entry.Name); });
  staged.Commit();
}

std::vector<FileEntry> DatabaseFile::List() {
  ArchiveReader* files = Files();
  return files == nullptr ? std::vector<FileEntry>{} : files->List();
}

std::vector<FileEntry> DatabaseFile::Verify() {
  ArchiveReader* files = Files();
  return files == nullptr ? std::vector<FileEntry>{} : files->VerifyAll();
}

std::vector<FileEntry> DatabaseFile::OuterEntries() {
  if (!solid_) return List();
  // The entry was read when the file was opened.
  if (outer_header_.SegmentInfo.FileCount <= 0) return {};
  return {outer_->FirstEntry()};
}

bool HeaderCounts(const ArchiveHeader& header, const std::vector<FileEntry>& entries) {
  ArchiveHeader counted;
  for (const FileEntry& entry : entries) CountCompleteFile(counted, entry);
  return header.ArchiveInfo == counted.ArchiveInfo && header.SegmentInfo == counted.SegmentInfo;
}

bool IsDatabaseFile(const fs::path& file) {
  try {
    ArchiveReader reader(file, {});
    return true;
  } catch (const FileInUse&) {
    throw;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace travesa::archive
