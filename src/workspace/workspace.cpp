#include "workspace/workspace.h"

#include "archive/archive.h"
#include "base/stop_for_tests.h"
#include "targetdb/create_db.h"
#include "targetdb/upgrade_steps.h"

namespace travesa::workspace {
namespace fs = std::filesystem;

Workspace::Workspace(const fs::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
                     WorkspaceNotices notices)
    : context_(program_folder, std::move(settings), std::move(locale), std::move(notices)) {}

void Workspace::CreateDatabaseFile(const fs::path& db_file) {
  const fs::path folder = Folders().Allocate(db_file);
  try {
    context_.WriteDatabaseFile(folder, db_file, [&] {
      targetdb::CreateTables(folder);
      WriteNewDescriptor(folder, db_file, context_.Settings(), context_.Locale());
    });
  } catch (...) {
    Folders().Remove(folder);
    throw;
  }
  Folders().Remove(folder);
}

std::unique_ptr<OpenDatabase> Workspace::CreateDatabase(const fs::path& db_file, paradox::Database* tables) {
  const fs::path folder = Folders().Allocate(db_file);
  try {
    targetdb::CreateTables(folder);
    base::StopHereForTests("building-tables");
    WriteNewDescriptor(folder, db_file, context_.Settings(), context_.Locale());
    const targetdb::DbDescriptor info = ReadDescriptorFile(folder, context_.Locale());
    context_.Reporter().Closing();
    return std::make_unique<OpenDatabase>(context_, db_file, folder, info, tables);
  } catch (const std::exception& error) {
    Folders().Remove(folder);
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
  const fs::path folder = Folders().Allocate(db_file);
  targetdb::DbDescriptor info;
  try {
    UnpackDatabaseFile(db_file, folder, context_.ArchiveCallbacks());
    context_.LetWindowRepaint();
    info = ReadDescriptorFile(folder, context_.Locale());
    CheckDescriptor(info, version_test);
  } catch (...) {
    Folders().Remove(folder);
    throw;
  }
  // The window hears of the change: the database it showed closes, this one opens.
  context_.Reporter().Closing();
  auto database = std::make_unique<OpenDatabase>(context_, db_file, folder, info, tables);
  if (version_test == VersionTest::kOn) targetdb::ApplyStepsOnOpen(folder, info.Ver);
  database->Descriptor().Ver = targetdb::kVerCurrent;
  return database;
}

void Workspace::CheckDescriptor(const targetdb::DbDescriptor& info, VersionTest version_test) const {
  if (version_test == VersionTest::kOn && !targetdb::IsKnownLayout(info.Ver))
    throw Error(messages::kVersionNotRecognised);
  if (AccessRefused(info, context_.Settings())) throw Error(messages::kNotAuthorised);
}

}  // namespace travesa::workspace
