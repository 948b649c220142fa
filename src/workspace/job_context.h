#pragma once
// What a job's workspace and the databases it opens share: who works, the
// user's conventions, what the program around is told, and the working
// folders; with the steps of writing a database file both take.

#include <filesystem>
#include <functional>

#include "platform/user_locale.h"
#include "workspace/notices.h"
#include "workspace/owner_settings.h"
#include "workspace/work_folders.h"

namespace travesa::workspace {

class JobContext {
 public:
  JobContext(const std::filesystem::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
             WorkspaceNotices notices);
  JobContext(const JobContext&) = delete;
  JobContext& operator=(const JobContext&) = delete;

  const OwnerSettings& Settings() const { return settings_; }
  const platform::UserLocale& Locale() const { return locale_; }
  const archive::RunCallbacks& ArchiveCallbacks() const { return notices_.archive; }
  WorkFolders& Folders() { return folders_; }

  // Where the database's events go; one that hears nothing when none was lent.
  DatabaseReporter& Reporter() const { return *reporter_; }
  void LetWindowRepaint() const;

  // Runs fill_folder, then under the hourglass packs folder into a pending
  // file beside db_file, reads it back, and only then puts the new file in
  // place, the file it replaces becoming its backup (backup_name.h) and an
  // older backup going to the trash (or, when there is none or it does not
  // take it, away). Until that last step nothing under db_file's name, its
  // backup or the trash changes. The user's abort passes through; any other
  // failure is DatabaseFileNotWritten.
  void WriteDatabaseFile(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                         const std::function<void()>& fill_folder) const;

  // The hourglass while a database file is written; nested ones show once.
  class BusyWhileWriting {
   public:
    explicit BusyWhileWriting(const JobContext& context);
    ~BusyWhileWriting();
    BusyWhileWriting(const BusyWhileWriting&) = delete;
    BusyWhileWriting& operator=(const BusyWhileWriting&) = delete;

   private:
    const JobContext& context_;
  };

 private:
  void ShowBusy(bool busy) const;
  // Moves an older backup away, to the trash when it takes it.
  void ClearOldBackup(const std::filesystem::path& backup) const;

  OwnerSettings settings_;
  platform::UserLocale locale_;
  WorkspaceNotices notices_;
  DatabaseReporter* reporter_;
  WorkFolders folders_;
  mutable int busy_depth_ = 0;
};

}  // namespace travesa::workspace
