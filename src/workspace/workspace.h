#pragma once
// The workspace layer: Quorel database files worked on in a folder of
// tables. It offers
//   - Workspace: numbered working folders below the program's folder, new
//     empty database files, and opening a file (unpack, test its descriptor,
//     run the upgrade steps its layout needs, connect to its tables);
//   - OpenDatabase: the open file, its folder, descriptor and tables; saved
//     back with one ".bkp" of the previous file, its folder removed on close;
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

// One job's workspace. The open databases it returns refer to it and must
// go before it does; letting it go deletes the engine's temporary tables.
class Workspace {
 public:
  // locale: the conventions the descriptor is read and written with.
  Workspace(const std::filesystem::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
            WorkspaceNotices notices);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Builds a new, empty database file: all tables with their starting rows
  // and a new descriptor, packed and put in place under db_file, any file
  // of that name becoming its ".bkp". Throws DatabaseFileNotWritten, or
  // archive::Aborted when the failed-file handler stopped the packing.
  void CreateDatabaseFile(const std::filesystem::path& db_file);

  // A new, empty database for db_file, open in a working folder: all tables
  // with their starting rows and a new descriptor. Nothing is written under
  // db_file's name until it is saved. tables: as for Open. Throws
  // DatabaseFileNotWritten.
  std::unique_ptr<OpenDatabase> CreateDatabase(const std::filesystem::path& db_file,
                                               paradox::Database* tables = nullptr);

  // Unpacks, tests and opens db_file, running the upgrade steps its layout
  // needs; its descriptor then says the current layout. tables: the
  // connection to open, or null for one of its own. Throws Error ("No
  // existe el archivo <db_file>", the refusal, or the message of the failure
  // that stopped it) or archive::Aborted; what was done is undone and no
  // working folder stays.
  std::unique_ptr<OpenDatabase> Open(const std::filesystem::path& db_file, VersionTest version_test,
                                     paradox::Database* tables = nullptr);

  WorkFolders& Folders() { return context_.Folders(); }

 private:
  std::unique_ptr<OpenDatabase> OpenAndUpgrade(const std::filesystem::path& db_file, VersionTest version_test,
                                               paradox::Database* tables);
  // The version test and the access rule; throws Error with the refusal.
  void CheckDescriptor(const targetdb::DbDescriptor& info, VersionTest version_test) const;

  JobContext context_;
};

}  // namespace travesa::workspace
