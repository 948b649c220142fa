#include "archive/database_file.h"

#include <filesystem>
#include <optional>

#include "archive/archive_reader.h"
#include "archive/archive_writer.h"
#include "archive/errors.h"
#include "archive/messages.h"
#include "archive/temp_file.h"
#include "base/file.h"
#include "base/utf8_path.h"

namespace travesa::archive {

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kBlockSize = 100000;
constexpr ArchiveLayout kOuterLayout{kBlockSize, /*compressed=*/true, /*solid=*/true};
// The inner archive is stored as it is: the outer one compresses it whole.
constexpr ArchiveLayout kInnerLayout{kBlockSize, /*compressed=*/false, /*solid=*/false};

void RequireName(const std::string& file) {
  if (file.empty()) throw Error(messages::kFileNameNeeded);
}

}  // namespace

bool DatabaseFile::Pack(const std::string& folder, const std::string& file, const RunCallbacks& callbacks) {
  RequireName(file);
  std::optional<ArchiveWriter> outer(std::in_place, file, kOuterLayout, callbacks);
  try {
    const TempFile inner;
    bool complete = false;
    {
      ArchiveWriter writer(inner.Path(), kInnerLayout, callbacks);
      complete = writer.AddFolder(folder);
    }
    outer->AddFile(inner.Path(), base::PathUtf8(base::Utf8Path(inner.Path()).filename()));
    if (outer->Header().ArchiveInfo.FileCount != 1)
      throw Error(messages::WithName(messages::kCannotCreateFile, file));
    outer.reset();
    // The file is on the disk before anyone is told it was written.
    if (base::SyncToDisk(base::Utf8Path(file))) throw Error(messages::WithName(messages::kFileWriteError, file));
    return complete;
  } catch (...) {
    // A file that could not be completed must not pass for a database file.
    outer.reset();
    std::error_code ignored;
    fs::remove(base::Utf8Path(file), ignored);
    throw;
  }
}

DatabaseFile::DatabaseFile(const std::string& file, RunCallbacks callbacks)
    : callbacks_(std::move(callbacks)) {
  RequireName(file);
  auto outer = std::make_unique<ArchiveReader>(file, callbacks_);
  outer_header_ = outer->Header();
  if ((outer_header_.ArchiveFlags & ArchiveFlag::kSolid) == 0) {
    files_ = std::move(outer);
    files_->SetExpansionBound(kDatabaseFolderBound);
    return;
  }
  inner_file_ = std::make_unique<TempFile>();
  if (outer_header_.SegmentInfo.FileCount > 0) {
    outer->ExtractFirst(inner_file_->Path());
  } else {
    ArchiveWriter empty(inner_file_->Path(), kInnerLayout, {});
  }
  outer.reset();
  files_ = std::make_unique<ArchiveReader>(inner_file_->Path(), callbacks_);
  files_->SetExpansionBound(kDatabaseFolderBound);
}

DatabaseFile::~DatabaseFile() = default;

bool DatabaseFile::IsEmpty() const { return files_->IsEmpty(); }

void DatabaseFile::UnpackInto(const std::string& folder) { files_->ExtractAll(folder); }

std::vector<FileEntry> DatabaseFile::List() { return files_->List(); }

void DatabaseFile::Verify() { files_->VerifyAll(); }

const ArchiveHeader& DatabaseFile::InnerHeader() const { return files_->Header(); }

}  // namespace travesa::archive
