#pragma once
// The database workspace: unpacks a Quorel database file into a numbered
// working folder below the program's folder, tests its descriptor, opens the
// tables there, and later writes them back, keeps one ".bkp" of the previous
// file and packs the folder into the database file again. It also builds new,
// empty database files. One workspace serves one job; at most one database is
// open at a time. Everything runs on the user-interface thread.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "paradox/paradox.h"
#include "targetdb/db_descriptor.h"

namespace travesa::platform {
class Ui;
class MainWindowMessages;
}  // namespace travesa::platform

namespace travesa::archive {
class DbArchive;
struct FileEntry;
enum class ErrorAction;
}  // namespace travesa::archive

namespace travesa::workspace {

// Failures of the workspace's own tests, in the system's words.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A database file could not be built or saved. The previous file is kept
// as its ".bkp" and no incomplete file is left under the database's name.
// already_shown() tells whether the archive's error box has told the user;
// when it has, the caller ends the job without another message.
class DatabaseFileNotWritten : public Error {
 public:
  DatabaseFileNotWritten(const std::string& message, bool already_shown)
      : Error(message), already_shown_(already_shown) {}
  bool already_shown() const { return already_shown_; }

 private:
  bool already_shown_;
};

// Codes of the step in progress (Stage). The open's error handler undoes
// work by thresholds of these numbers.
namespace stage {
inline constexpr int kNone = 0;
inline constexpr int kExtractNameSet = 11;
inline constexpr int kExtractOpening = 12;
inline constexpr int kExtracting = 13;
inline constexpr int kReadingDescriptor = 21;
inline constexpr int kVersionRefused = 31;
inline constexpr int kAccessRefused = 32;
inline constexpr int kClosing = 41;
inline constexpr int kOpeningTables = 61;
inline constexpr int kSavingTables = 101;
inline constexpr int kSavingDescriptor = 102;
inline constexpr int kSavingPack = 103;
inline constexpr int kPackOpening = 110;
inline constexpr int kPackAdding = 111;
inline constexpr int kWorkFolderNotCreated = 150;
}  // namespace stage

// Messages of the workspace.
inline constexpr char kNoSuchFile[] = "No existe el archivo ";
inline constexpr char kVersionNotRecognised[] = "El archivo QRW es de una versión no reconocida.";
inline constexpr char kNotAuthorised[] = "No tiene autorización para acceder al archivo QRW.";
inline constexpr char kAskSaveText[] = "¿Desea guardar la base de datos actual?";

// WM_IMPORTER codes the workspace posts to the main window.
inline constexpr int kMsgSaving = 22;
inline constexpr int kMsgOpened = 1;
inline constexpr int kMsgOpenedRefresh = 8;  // posted with lParam -1
inline constexpr int kMsgClosing = 15;

class Dmqrw {
 public:
  // program_folder: where "Plode" (working folders) and "Temp" (the engine's
  // private folder, created here) live; see platform::ProgramFolder().
  // main_window: null when the application has no main window.
  Dmqrw(platform::Ui& ui, const std::filesystem::path& program_folder,
        platform::MainWindowMessages* main_window = nullptr);
  // Closes the open database (removing its working folder) and deletes the
  // engine's temporary tables. Never throws.
  virtual ~Dmqrw();
  Dmqrw(const Dmqrw&) = delete;
  Dmqrw& operator=(const Dmqrw&) = delete;

  // --- What the jobs call ---

  // Builds a new, empty database file: all tables with their starting rows
  // and a new descriptor, packed into db_file after any file of that name
  // was moved to its ".bkp". Sets CurrentDbFile. Throws
  // DatabaseFileNotWritten when the file could not be built.
  void CreateDatabaseFile(const std::filesystem::path& db_file);

  // Unpacks, tests and opens db_file (running the upgrade steps an older
  // layout needs); the database open until now is closed only once the new
  // one has passed its tests. On failure the error is shown in an error box
  // (unless the user stopped the archive at its own error dialog), the work
  // done is undone, and false is returned: the job ends there.
  bool OpenDatabaseFile(const std::filesystem::path& db_file);

  // Writes pending table changes, the descriptor (CurrentInfo) and packs
  // CurrentWorkFolder into CurrentDbFile, the previous file becoming its
  // ".bkp". Throws DatabaseFileNotWritten when the file could not be written.
  void SaveDatabaseFile();

  // Asks to save unsaved changes, closes the database and removes the
  // working folder of the database this workspace opened. CurrentDbFile,
  // CurrentWorkFolder and CurrentInfo keep their values.
  void CloseDatabaseFile();

  // Open tests the version of the descriptor (true from creation); the update
  // job clears it for its open. The access rule applies either way.
  bool CheckVersion = true;

  // The database the workspace opens: its own until a job points it at
  // another connection (the import module's), which must outlive the
  // workspace or the next UseDatabase call.
  void UseDatabase(paradox::Database& db) { db_ = &db; }
  paradox::Database& db() { return *db_; }

  // The archive component; the window hooks its progress event.
  archive::DbArchive& ArcQRW() { return *arc_; }

  int Stage() const { return stage_; }
  // Whether the last RemoveWorkFolder removed its folder; false until one
  // was tried.
  bool LastRemoveOk() const { return last_remove_ok_; }
  const std::filesystem::path& WorkRoot() const { return work_root_; }

  // --- The steps, public so each can be used and tested on its own ---

  // The first working folder for db_file below WorkRoot that does not exist
  // or holds no "DB.def" (Granja.qrw gives Granja.000, Granja.001, ...),
  // created if missing. A folder that cannot be created sets Stage 150.
  std::filesystem::path AllocWorkFolder(const std::filesystem::path& db_file);
  // Deletes the files directly in a working folder (one holding "DB.def")
  // and removes it; LastRemoveOk tells whether the folder went.
  void RemoveWorkFolder(const std::filesystem::path& folder);
  // Unpacks db_file into a new working folder and returns it. Throws Error
  // "No existe el archivo <db_file>" for a missing, empty or unreadable file.
  std::filesystem::path ExtractDatabase(const std::filesystem::path& db_file);
  // Reads folder's "DB.def" (sets Stage 21).
  virtual targetdb::DbDescriptor ReadDescriptor(const std::filesystem::path& folder);
  // The version test (when CheckVersion) and the access rule; sets the
  // NeedStep flags. Throws Error with the refusal's message.
  void CheckDescriptor(const targetdb::DbDescriptor& info);
  void OpenDatabaseFolder(const std::filesystem::path& folder);
  // Runs the upgrade steps the NeedStep flags ask for on CurrentWorkFolder;
  // CurrentInfo's version is current afterwards.
  virtual void ApplyPendingUpgrades();
  void AskSave();
  void CloseDatabase();
  // Writes every open table in one transaction; rolls back and rethrows.
  void FlushDatasets();
  // Packs folder into db_file (which must not exist: the backup moved it).
  void PackDatabase(const std::filesystem::path& folder, const std::filesystem::path& db_file);
  // Moves db_file to its ".bkp", the older ".bkp" going to the recycle bin.
  void BackupDatabaseFile(const std::filesystem::path& db_file);
  // True when the file could not be moved to the recycle bin.
  bool SendToRecycleBin(const std::filesystem::path& path);
  // Deletes the engine's temporary tables ("_*.db") in folder.
  void DeleteTempTables(const std::filesystem::path& folder);

 private:
  // The archive's error event: shows the error; the archive then goes on as
  // its error action says.
  void ArcQRWError(const std::exception& error, const archive::FileEntry& entry, archive::ErrorAction& action);
  void PostToMainWindow(int code, std::intptr_t lparam);
  // After a failed save or build: closes the archive and removes the
  // incomplete database file when packing had begun.
  void AbandonPack(const std::filesystem::path& db_file);
  // Undoes a failed open as far as its stage shows.
  void UndoOpen(const std::filesystem::path& folder);
  DatabaseFileNotWritten NotWritten(const std::exception& error, int errors_shown_before) const;

  platform::Ui& ui_;
  platform::MainWindowMessages* main_window_;
  std::filesystem::path program_folder_;
  std::filesystem::path work_root_;
  std::filesystem::path private_dir_;
  std::unique_ptr<archive::DbArchive> arc_;
  paradox::Database own_db_;
  paradox::Database* db_ = &own_db_;
  int stage_ = stage::kNone;
  // Whether CurrentWorkFolder is the working folder of a database this
  // workspace opened (the globals keep the last job's values).
  bool database_open_ = false;
  int archive_errors_shown_ = 0;
  int busy_depth_ = 0;
  bool last_remove_ok_ = false;
  // The layout whose upgrade steps the open runs; the current one when the
  // version test is off.
  std::int64_t opened_layout_ = 0;
};

}  // namespace travesa::workspace
