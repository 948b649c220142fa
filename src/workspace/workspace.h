#pragma once
// The workspace layer: Quorel database files worked on in a folder of
// tables. It offers
//   - Workspace: numbered working folders below the program's folder, new
//     empty database files, opening a file (unpack, test its descriptor,
//     connect to its tables, run the upgrade steps its layout needs), and
//     the update job's open, which brings any layout to the current one;
//   - OpenDatabase: the open file, its folder, descriptor and the one
//     connection to its tables; saved back with one ".bkp" of the previous
//     file, its folder removed on close;
//   - the descriptor "DB.def" read and written (descriptor.h);
//   - the locks a job holds on its database files (job_file_locks.h), and
//     working folders taken exclusively, closed to others and cleared away
//     once their job is gone (work_folder_claim.h);
//   - typed errors in the system's words (errors.h) with their texts
//     (messages.h), never shown here: the job driver decides what the user
//     sees;
//   - the handlers the caller gives for progress, failed files, the
//     window, the trash (notices.h) and the database's events
//     (database_reporter.h), kept with the owner's settings, the
//     user's conventions and the working folders in the context the
//     workspace shares with its open databases (job_context.h).
// Everything runs on the user-interface thread.

#include <filesystem>
#include <functional>
#include <memory>

#include "paradox/paradox.h"
#include "platform/user_locale.h"
#include "workspace/descriptor.h"
#include "workspace/errors.h"
#include "workspace/job_context.h"
#include "workspace/job_file_locks.h"
#include "workspace/messages.h"
#include "workspace/notices.h"
#include "workspace/open_database.h"
#include "workspace/owner_settings.h"
#include "workspace/work_folders.h"

namespace travesa::workspace {

// Whether an open refuses a layout it does not know. The update job opens
// any layout; the access rule applies either way.
enum class VersionTest { kOn, kOff };

// What an update is doing, told to the caller as each stage starts: reading
// the open database's tables and testing them, then (when there is
// something to do) running the upgrade steps.
enum class UpdateStage { kChecking, kUpdating };
using UpdateStages = std::function<void(UpdateStage)>;

// What Workspace::Update leaves: the database, open, in the current layout.
struct UpdatedDatabase {
  std::unique_ptr<OpenDatabase> database;
  // Its tables and the version its descriptor stores were current already:
  // nothing was changed, and nothing is to be saved.
  bool was_current = false;
};

// One job's workspace. The open databases it returns refer to it and must
// go before it does; letting it go deletes the engine's temporary tables.
class Workspace {
 public:
  // locale: the conventions the descriptor is read and written with.
  Workspace(const std::filesystem::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
            WorkspaceNotices notices);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // A new, empty database for db_file, open in a working folder: all tables
  // with their starting rows and a new descriptor. Nothing is written under
  // db_file's name until it is saved. Throws DatabaseFileNotWritten.
  std::unique_ptr<OpenDatabase> CreateDatabase(const std::filesystem::path& db_file);

  // Unpacks, tests and opens db_file, running the upgrade steps its layout
  // needs (with VersionTest::kOn) through its tables; its descriptor then
  // says the current layout. Throws Error ("No existe el archivo <db_file>",
  // the refusal, or the message of the failure that stopped it) or
  // archive::Aborted; what was done is undone and no working folder stays.
  std::unique_ptr<OpenDatabase> Open(const std::filesystem::path& db_file, VersionTest version_test);

  // The update job's open: opens db_file whatever its layout (the access
  // rule applies), reads every table whole, and unless its tables and the
  // version its descriptor stores are current already, runs every upgrade
  // step through the open database's tables and only then marks its
  // descriptor with the current layout. The open throws as Open does; a
  // damaged table throws targetdb::Error and a failed step the engine's
  // error, the database closed again and no working folder left.
  UpdatedDatabase Update(const std::filesystem::path& db_file, const UpdateStages& stages);

  WorkFolders& Folders() { return context_.Folders(); }

 private:
  // Unpacks, tests and connects to db_file; its descriptor as stored.
  std::unique_ptr<OpenDatabase> OpenAsStored(const std::filesystem::path& db_file, VersionTest version_test);
  // The version test and the access rule; throws Error with the refusal.
  void CheckDescriptor(const targetdb::DbDescriptor& info, VersionTest version_test) const;

  JobContext context_;
};

}  // namespace travesa::workspace
