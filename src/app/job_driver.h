#pragma once
// The three jobs of Travesa, written once for the window and the command
// line: import legacy ".YAQ" files, import a Mixit folder, update a database
// file. Run() is what "&Importar" does: test the input, set up a workspace
// for the job, run its steps with their captions and progress, report the
// result, release the workspace. The driver alone decides what the user is
// shown of an error, and shows it once.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/failed_file_question.h"
#include "app/job_request.h"
#include "app/job_ui.h"
#include "app/main_window_posts.h"
#include "platform/user_locale.h"
#include "platform/window_messages.h"
#include "targetdb/importer.h"
#include "workspace/workspace.h"

namespace travesa::app {

// What an input or output test refused: the control a window returns to.
enum class RefusedInput { None, Source, Output };

enum class JobEnd {
  InputRefused,     // the input or output test failed; nothing was done
  Imported,         // ResultCode 0: "Archivo importado correctamente."
  AlreadyUpToDate,  // ResultCode 8: the update found nothing to do
  Failed,           // an error ended the job; it has been shown
};

// `ResultCode` values.
inline constexpr int kResultDone = 0;
inline constexpr int kResultUpToDate = 8;

// A program's exit code after a job: 0 when it did what was asked.
inline int ExitCodeOf(JobEnd end) {
  return end == JobEnd::Imported || end == JobEnd::AlreadyUpToDate ? 0 : 1;
}

class JobDriver {
 public:
  // importer (the import module) lives for the whole run. locale: the
  // user's conventions, for the descriptor and the import's date;
  // move_to_trash takes old backups. main_window receives the open
  // database's events as WM_IMPORTER posts; null without a window.
  JobDriver(targetdb::Importer& importer, JobUi& ui, std::filesystem::path program_folder,
            platform::UserLocale locale, workspace::MoveToTrash move_to_trash,
            platform::MainWindowMessages* main_window = nullptr);
  ~JobDriver();
  JobDriver(const JobDriver&) = delete;
  JobDriver& operator=(const JobDriver&) = delete;

  JobEnd Run(JobRequest& request);

  // The extension of the files the last job named (".QRW" before any).
  const std::string& OutputExtension() const { return extension_; }
  int ResultCode() const { return result_code_; }
  // What the last job refused, when it ended as JobEnd::InputRefused.
  RefusedInput Refused() const { return refused_; }
  // For the host: a job of this run left a working folder behind.
  bool WorkFolderLeft() const { return database_named_ && !last_remove_ok_; }

 private:
  bool InputAccepted(const JobRequest& request);
  // Asks before each of the files a job would replace; false on a "No".
  bool ReplacingConfirmed(const std::vector<std::string>& replaced);
  void UpdateDatabaseFile(const std::string& db_file, const std::string& output_file);
  void ImportOne(JobKind kind, const std::string& source, const std::string& db_file);
  // Reads the source into the new database's tables through the import
  // module.
  targetdb::ImportResult Import(JobKind kind, const std::string& source);
  // Marks the start of writing a database file, so that a failure the user
  // has already seen in the failed-file boxes is not reported again.
  void StartWrite();
  void CloseDatabase();
  void CloseAfterFailure();
  // After an update failed: when its file is damaged and the user wants
  // one, a repaired copy beside it, and the repair's report.
  void OfferRepairedCopy(const std::string& db_file);
  void ReportFailure(const std::exception& error, const std::string& batch_outcome);
  void ShowError(const std::string& text);

  targetdb::Importer& importer_;
  JobUi& ui_;
  std::filesystem::path program_folder_;
  platform::UserLocale locale_;
  workspace::MoveToTrash move_to_trash_;
  // The workspace's events as posts to the main window, when there is one.
  std::optional<MainWindowPosts> window_posts_;
  // The threads of every archive run, as the user set them at start-up.
  unsigned archive_threads_;
  // The current job's: the question about failed files, the workspace and
  // the open database.
  std::unique_ptr<FailedFileQuestion> failed_files_;
  std::unique_ptr<workspace::Workspace> workspace_;
  std::unique_ptr<workspace::OpenDatabase> database_;
  // Failed files (each shown in a box) before the current write began.
  int failed_before_write_ = 0;
  // The database files the current job has written, in order.
  std::vector<std::string> written_;
  std::string extension_;
  int result_code_ = kResultDone;
  RefusedInput refused_ = RefusedInput::None;
  // Whether any job of this run named a database file, and whether the last
  // working folder a job removed went.
  bool database_named_ = false;
  // The job asked for a failing legacy file's items read before the failure.
  bool salvage_ = false;
  bool last_remove_ok_ = false;
};

// Asks whether to save a database with unsaved changes, saves it on "Yes",
// then closes it. The jobs save explicitly and never mark a database
// modified; the question stays for a caller that changes tables unsaved.
void CloseAskingToSave(workspace::OpenDatabase& database, app::Ui& ui);

}  // namespace travesa::app
