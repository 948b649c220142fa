/*
 * Hands the names of a closing run's files to a host through a shared block. Detect opens the
 * block, and HandOff fills it, notifies the host and drops it, so a second HandOff does nothing.
 */
#include "app/window/host_link.h"

#include <exception>

#include "platform/window_messages.h"

namespace travesa::app {

void HostLink::Detect() {
  block_ = platform::OpenShareBlock(false, block_name_, platform::kShareBlockSize);
  started_by_host_ = block_.IsOpen();
}

void HostLink::HandOff(const std::string& legacy_file, const std::string& db_file, bool work_folder_left) {
  if (!started_by_host_) return;
  try {
    const auto block = block_.View();
    platform::WriteShortString(block, platform::kLegacyFileOffset, legacy_file);
    platform::WriteShortString(block, platform::kDbFileOffset, db_file);
    block[platform::kWorkFolderLeftOffset] = work_folder_left ? 1 : 0;
    // Posted last, so the block is filled before the host hears of it.
    platform::PostToHostWindow(platform::ReadHostWnd(block),
                               {platform::WM_IMPORTER, platform::kImporterHostNotified, 0});
  } catch (const std::exception&) {
    // The host may have gone; the window still closes.
  }
  block_.Close();
  started_by_host_ = false;
}

}  // namespace travesa::app
