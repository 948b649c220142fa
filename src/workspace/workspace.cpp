#include "workspace/workspace.h"

#include <system_error>

#include "archive/archive.h"
#include "targetdb/create_db.h"
#include "targetdb/upgrade_steps.h"

namespace travesa::workspace {
namespace fs = std::filesystem;

Workspace::Workspace(const fs::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
                     WorkspaceNotices notices)
    : settings_(std::move(settings)),
      locale_(std::move(locale)),
      notices_(std::move(notices)),
      folders_(program_folder, notices_.let_window_repaint) {}

void Workspace::CreateDatabaseFile(const fs::path& db_file) {
  fs::path folder;
  try {
    folder = folders_.Allocate(db_file);
    targetdb::CreateTables(folder);
    WriteNewDescriptor(folder, db_file, settings_, locale_);
    BackupDatabaseFile(db_file);
    {
      BusyWhileWriting busy(*this);
      PackDatabaseFolder(folder, db_file, notices_.archive);
      LetWindowRepaint();
    }
    folders_.Remove(folder);
  } catch (const archive::Aborted&) {
    folders_.Remove(folder);
    throw;
  } catch (const std::exception& error) {
    folders_.Remove(folder);
    throw DatabaseFileNotWritten(error.what());
  }
}

std::unique_ptr<OpenDatabase> Workspace::Open(const fs::path& db_file, VersionTest version_test,
                                              paradox::Database* tables) {
  try {
    return OpenAndUpgrade(db_file, version_test, tables);
  } catch (const archive::Aborted&) {
    throw;
  } catch (const Error&) {
    throw;
  } catch (const std::exception& error) {
    throw Error(error.what());
  }
}

std::unique_ptr<OpenDatabase> Workspace::OpenAndUpgrade(const fs::path& db_file, VersionTest version_test,
                                                        paradox::Database* tables) {
  const fs::path folder = folders_.Allocate(db_file);
  bool unpacked = false;
  try {
    unpacked = UnpackDatabaseFile(db_file, folder, notices_.archive);
  } catch (...) {
    folders_.Remove(folder);
    throw;
  }
  // The folder of a missing file holds no descriptor: it stays for the next open.
  if (!unpacked) throw Error(kNoSuchFile + db_file.string());
  LetWindowRepaint();

  const targetdb::DbDescriptor info = ReadDescriptorFile(folder, locale_);
  try {
    CheckDescriptor(info, version_test);
  } catch (...) {
    folders_.Remove(folder);
    throw;
  }
  // The window hears of the change: the database it showed closes, this one opens.
  Post(kMsgClosing, 0);
  auto database = std::make_unique<OpenDatabase>(*this, db_file, folder, info, tables);
  database->OpenTables(settings_.read_only);
  if (version_test == VersionTest::kOn) targetdb::ApplyStepsOnOpen(folder, info.Ver);
  database->Descriptor().Ver = targetdb::kVerCurrent;
  return database;
}

void Workspace::CheckDescriptor(const targetdb::DbDescriptor& info, VersionTest version_test) const {
  if (version_test == VersionTest::kOn && !targetdb::IsKnownLayout(info.Ver))
    throw Error(kVersionNotRecognised);
  if (AccessRefused(info, settings_)) throw Error(kNotAuthorised);
}

void Workspace::BackupDatabaseFile(const fs::path& db_file) {
  fs::path backup = db_file;
  backup.replace_extension(".bkp");
  std::error_code error;
  // A backup the trash does not take is deleted instead.
  if (notices_.move_to_trash && fs::exists(backup, error)) notices_.move_to_trash(backup);
  LetWindowRepaint();
  if (fs::exists(backup, error)) fs::remove(backup, error);
  fs::rename(db_file, backup, error);  // nothing to back up when db_file is missing
}

void Workspace::Post(int code, std::intptr_t lparam) const {
  if (notices_.main_window != nullptr)
    notices_.main_window->Post(platform::WM_IMPORTER, static_cast<std::uintptr_t>(code), lparam);
}

void Workspace::LetWindowRepaint() const {
  if (notices_.let_window_repaint) notices_.let_window_repaint();
}

void Workspace::ShowBusy(bool busy) const {
  if (notices_.show_busy) notices_.show_busy(busy);
}

}  // namespace travesa::workspace
