#include "workspace/workspace.h"

#include "archive/archive.h"
#include "base/stop_for_tests.h"
#include "targetdb/create_db.h"
#include "targetdb/table_check.h"
#include "targetdb/upgrade_steps.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

// What an open throws: the archive's Aborted and the workspace's errors as
// they are, any other failure as an Error with its message.
template <typename OpenStep>
auto AsOpenError(const OpenStep& open) {
  try {
    return open();
  } catch (const archive::Aborted&) {
    throw;
  } catch (const Error&) {
    throw;
  } catch (const std::exception& error) {
    throw Error(error.what());
  }
}

}  // namespace

Workspace::Workspace(const fs::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
                     WorkspaceNotices notices)
    : context_(program_folder, std::move(settings), std::move(locale), std::move(notices)) {}

std::unique_ptr<OpenDatabase> Workspace::CreateDatabase(const fs::path& db_file) {
  const fs::path folder = Folders().Allocate(db_file);
  try {
    targetdb::CreateTables(folder);
    base::StopHereForTests("building-tables");
    WriteNewDescriptor(folder, db_file, context_.Settings(), context_.Locale());
    const targetdb::DbDescriptor info = ReadDescriptorFile(folder, context_.Locale());
    context_.Reporter().Closing();
    return std::make_unique<OpenDatabase>(context_, db_file, folder, info);
  } catch (const std::exception& error) {
    Folders().Remove(folder);
    throw DatabaseFileNotWritten(error.what());
  }
}

std::unique_ptr<OpenDatabase> Workspace::Open(const fs::path& db_file, VersionTest version_test) {
  return AsOpenError([&] {
    auto database = OpenAsStored(db_file, version_test);
    if (version_test == VersionTest::kOn)
      targetdb::ApplyStepsOnOpen(database->Tables(), database->Descriptor().Ver);
    database->Descriptor().Ver = targetdb::kVerCurrent;
    return database;
  });
}

UpdatedDatabase Workspace::Update(const fs::path& db_file, const UpdateStages& stages) {
  UpdatedDatabase updated;
  updated.database = AsOpenError([&] { return OpenAsStored(db_file, VersionTest::kOff); });
  OpenDatabase& database = *updated.database;
  stages(UpdateStage::kChecking);
  // A damaged table stops the job before anything is written; each table is
  // read once, and only those the steps need stay open. The tables are
  // checked on the threads the file is then packed on.
  const targetdb::TableShapes shapes = targetdb::ReadEveryTable(
      database.Tables(), archive::ArchiveThreads(context_.ArchiveCallbacks().threads));
  // A database whose tables are current but whose descriptor says another
  // version is rewritten, so that it says the current one.
  updated.was_current = targetdb::EveryStepApplied(database.Tables(), shapes) &&
                        database.Descriptor().Ver == targetdb::kVerCurrent;
  if (updated.was_current) return updated;
  stages(UpdateStage::kUpdating);
  targetdb::ApplyEveryStep(database.Tables());
  database.Descriptor().Ver = targetdb::kVerCurrent;
  return updated;
}

std::unique_ptr<OpenDatabase> Workspace::OpenAsStored(const fs::path& db_file, VersionTest version_test) {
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
  return std::make_unique<OpenDatabase>(context_, db_file, folder, info);
}

void Workspace::CheckDescriptor(const targetdb::DbDescriptor& info, VersionTest version_test) const {
  if (version_test == VersionTest::kOn && !targetdb::IsKnownLayout(info.Ver))
    throw Error(messages::kVersionNotRecognised);
  if (AccessRefused(info, context_.Settings())) throw Error(messages::kNotAuthorised);
}

}  // namespace travesa::workspace
