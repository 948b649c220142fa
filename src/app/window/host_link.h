#pragma once
// The hand-off to a host application: at first show the window looks for
// the host's block "ShareImport"; when a host-started window closes, the
// names of the files involved go into the block and the host's window gets
// WM_IMPORTER code 4.

#include <string>

#include "platform/share_block.h"

namespace travesa::app {

class HostLink {
 public:
  explicit HostLink(std::string block_name = platform::kShareBlockName)
      : block_name_(std::move(block_name)) {}

  // Looks for the block; without one the run is standalone.
  void Detect();
  bool StartedByHost() const { return started_by_host_; }

  // Writes LegacyFile, DbFile (each cut to 100 characters) and
  // WorkFolderLeft, posts code 4 to HostWnd and lets the block go. Any
  // failure is swallowed: the window closes all the same.
  void HandOff(const std::string& legacy_file, const std::string& db_file, bool work_folder_left);

 private:
  std::string block_name_;
  platform::ShareMapping block_;
  bool started_by_host_ = false;
};

}  // namespace travesa::app
