#include "workspace/job_context.h"

#include <system_error>

#include "base/file.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "workspace/errors.h"
#include "workspace/messages.h"
#include "workspace/packing.h"
#include "workspace/pending_output.h"

namespace travesa::workspace {
namespace fs = std::filesystem;

namespace {

class NoReporter final : public DatabaseReporter {
 public:
  void Opened() override {}
  void Closing() override {}
  void Saving() override {}
};

NoReporter no_reporter;

// The old backup still stands where db_file was to go: say which file is
// in the way, and whether another program holds it.
std::string BackupInTheWay(const fs::path& backup) {
  std::error_code error;
  base::File::Open(backup, base::File::Mode::kRead, error);
  return base::WithName(
      error == std::errc::device_or_resource_busy ? messages::kBackupInUse : messages::kBackupNotReplaced,
      base::PathUtf8(backup));
}

}  // namespace

JobContext::JobContext(const fs::path& program_folder, OwnerSettings settings, platform::UserLocale locale,
                       WorkspaceNotices notices)
    : settings_(std::move(settings)),
      locale_(std::move(locale)),
      notices_(std::move(notices)),
      reporter_(notices_.reporter != nullptr ? notices_.reporter : &no_reporter),
      folders_(program_folder, notices_.let_window_repaint) {}

void JobContext::BackupDatabaseFile(const fs::path& db_file) const {
  fs::path backup = db_file;
  backup.replace_extension(".bkp");
  std::error_code error;
  // A backup the trash does not take is deleted instead.
  if (notices_.move_to_trash && fs::exists(backup, error)) notices_.move_to_trash(backup);
  LetWindowRepaint();
  if (fs::exists(backup, error)) fs::remove(backup, error);
  fs::rename(db_file, backup, error);  // nothing to back up when db_file is missing
  if (error && fs::exists(db_file) && fs::exists(backup))
    throw DatabaseFileNotWritten(BackupInTheWay(backup));
}

void JobContext::LetWindowRepaint() const {
  if (notices_.let_window_repaint) notices_.let_window_repaint();
}

void JobContext::WriteDatabaseFile(const fs::path& folder, const fs::path& db_file,
                                   const std::function<void()>& fill_folder) const {
  try {
    fill_folder();
    BusyWhileWriting busy(*this);
    PendingOutput output(db_file);
    output.Pack(folder, ArchiveCallbacks());
    LetWindowRepaint();
    output.Verify(folder, ArchiveCallbacks().threads);
    output.PutInPlace([&] { BackupDatabaseFile(db_file); });
  } catch (const archive::Aborted&) {
    throw;
  } catch (const std::exception& error) {
    throw DatabaseFileNotWritten(error.what());
  }
}

void JobContext::ShowBusy(bool busy) const {
  if (notices_.show_busy) notices_.show_busy(busy);
}

JobContext::BusyWhileWriting::BusyWhileWriting(const JobContext& context) : context_(context) {
  if (context_.busy_depth_++ == 0) context_.ShowBusy(true);
}

JobContext::BusyWhileWriting::~BusyWhileWriting() {
  if (--context_.busy_depth_ == 0) context_.ShowBusy(false);
}

}  // namespace travesa::workspace
