#pragma once
// The three jobs of Travesa, written once for the window and the command
// line: import legacy ".YAQ" files, import a Mixit folder, update a database
// file. Run() is what "&Importar" does: test the input, create a workspace
// for the job, run its steps with their captions and progress, report the
// result, release the workspace.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/job_ui.h"
#include "platform/window_messages.h"
#include "targetdb/yaq_import_module.h"

namespace travesa::workspace {
class Dmqrw;
}

namespace travesa::app {

// One per tab of the window.
enum class JobKind { ImportLegacy, ImportMixit, UpdateDatabase };

// What the window's editors hold when a job starts.
struct JobRequest {
  JobKind kind = JobKind::UpdateDatabase;
  std::string legacy_file;                    // fnyaq's file name
  std::vector<std::string> legacy_selection;  // the names chosen in fnyaq's last dialog
  std::string mixit_folder;                   // deMixit
  std::string update_file;                    // fnUpdate
  std::string output_file;                    // fnQRW; a job fills it in when empty
  int output_filter_index = 1;                // the filter last chosen in fnQRW's dialog
};

enum class JobEnd {
  InputRefused,     // the input test failed; nothing was done
  Imported,         // ResultCode 0: "Archivo importado correctamente."
  AlreadyUpToDate,  // ResultCode 8: the update found nothing to do
  Failed,           // an error ended the job; it has been shown
};

// `ResultCode` values.
inline constexpr int kResultDone = 0;
inline constexpr int kResultUpToDate = 8;

class JobDriver {
 public:
  // dm_yaq lives for the whole run. main_window receives the workspace's
  // messages; null without a window.
  JobDriver(targetdb::DmYaq& dm_yaq, JobUi& ui, std::filesystem::path program_folder,
            platform::MainWindowMessages* main_window = nullptr);
  ~JobDriver();
  JobDriver(const JobDriver&) = delete;
  JobDriver& operator=(const JobDriver&) = delete;

  JobEnd Run(JobRequest& request);

  // The entry of DbExtensions chosen at the last job start (1 before any).
  int ExtIndex() const { return ext_index_; }
  int ResultCode() const { return result_code_; }
  // For the host: a job of this run left a working folder behind.
  bool WorkFolderLeft() const;

 private:
  bool InputAccepted(const JobRequest& request);
  void ImportLegacyFiles(JobRequest& request);
  void ImportMixitFolder(JobRequest& request);
  void UpdateDatabaseFile(JobRequest& request);
  void ImportOne(const std::string& source, const std::string& db_file);
  void CopyImportInfo();
  void CloseAfterFailure();
  void ShowError(const std::string& text);
  const std::string& Ext() const;

  targetdb::DmYaq& dm_yaq_;
  JobUi& ui_;
  std::filesystem::path program_folder_;
  platform::MainWindowMessages* main_window_;
  std::unique_ptr<workspace::Dmqrw> dmqrw_;  // the current job's workspace
  int ext_index_ = 1;
  int result_code_ = kResultDone;
  bool last_remove_ok_ = false;
};

}  // namespace travesa::app
