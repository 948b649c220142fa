#include "workspace/packing.h"

#include <string>
#include <system_error>

#include "archive/db_archive.h"
#include "archive/message_format.h"
#include "platform/ui.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// The archive still takes a Ui for its own question; the handler answers
// every failed file first, so that question is never reached.
class NoDialogs : public platform::Ui {
 public:
  platform::DialogResult ShowMessage(platform::MessageKind, const std::string&, const std::string&,
                                     platform::MessageButtons) override {
    return platform::DialogResult::Ok;
  }
  platform::DialogResult ShowErrorDialog(const ErrorDialogTexts&, const std::string&,
                                         const platform::FailedFile&) override {
    return platform::DialogResult::No;
  }
  std::optional<std::string> ShowInputDialog(const std::string&, const std::string&,
                                             const std::string&) override {
    return std::nullopt;
  }
};

// An archive configured for database files, reporting to events.
class EventArchive {
 public:
  explicit EventArchive(const ArchiveEvents& events) : archive_(no_dialogs_) {
    archive::ConfigureForDatabaseFiles(archive_);
    archive_.OnFileProgress = events.progress;
    archive_.OnStartOperation = events.operation_started;
    archive_.OnError = [handler = events.failed_file](const std::exception& error,
                                                      const archive::FileEntry& file,
                                                      archive::ErrorAction& action) {
      const FailedFileDecision decision = handler ? handler(error, file) : FailedFileDecision::kAbort;
      action = decision == FailedFileDecision::kAbort ? archive::ErrorAction::eaAbort
                                                      : archive::ErrorAction::eaContinue;
    };
  }
  archive::DbArchive& operator*() { return archive_; }
  archive::DbArchive* operator->() { return &archive_; }

 private:
  NoDialogs no_dialogs_;
  archive::DbArchive archive_;
};

void CloseQuietly(archive::DbArchive& archive) {
  try {
    archive.Close();
  } catch (const std::exception&) {
    // The operation's own error is the one that counts.
  }
}

}  // namespace

bool UnpackDatabaseFile(const fs::path& db_file, const fs::path& folder, const ArchiveEvents& events) {
  EventArchive archive(events);
  std::error_code error;
  const bool existed = fs::exists(db_file, error);
  archive->SetFileName(db_file.string());
  archive->SetExtractPath(folder.string());
  try {
    archive->Open();
  } catch (const std::exception&) {
    // An unreadable file counts as empty below.
  }
  if (archive->IsEmpty()) {
    // Open creates a missing archive; that new file must not stay.
    if (existed) {
      CloseQuietly(*archive);
    } else {
      archive->DeleteArchive();
    }
    return false;
  }
  try {
    archive->ExtractFiles();
  } catch (...) {
    CloseQuietly(*archive);
    throw;
  }
  archive->Close();
  return true;
}

void PackDatabaseFolder(const fs::path& folder, const fs::path& db_file, const ArchiveEvents& events) {
  EventArchive archive(events);
  const std::string write_error =
      archive::FormatMessage(archive->Messages().FileWriteError, {db_file.string()});
  // Open would add the tables to a file still there (its backup failed), so
  // that file is left alone instead.
  std::error_code error;
  if (fs::exists(db_file, error)) throw std::runtime_error(write_error);
  archive->SetFileName(db_file.string());
  try {
    archive->Open();
    if (!archive->AddDirectory(folder.string())) throw std::runtime_error(write_error);
    archive->Close();
  } catch (...) {
    CloseQuietly(*archive);
    // A half-written file under the database's name must not pass for the database.
    fs::remove(db_file, error);
    throw;
  }
}

}  // namespace travesa::workspace
