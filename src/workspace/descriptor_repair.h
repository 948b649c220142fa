#pragma once
// The descriptor of a damaged database's folder: what it lacks, and its
// rewrite from what it still says, a new database's defaults for the rest.

#include <cstdint>
#include <filesystem>

#include "platform/user_locale.h"
#include "workspace/owner_settings.h"

namespace travesa::workspace {

struct DescriptorCheck {
  bool missing = false;          // no "DB.def" in the folder
  bool no_version = false;       // it says no version that reads as a number
  bool unknown_version = false;  // it says a layout no open knows
  std::int64_t version = 0;      // as read, x 10000
  bool Sound() const { return !missing && !no_version && !unknown_version; }
};

DescriptorCheck CheckDescriptor(const std::filesystem::path& folder, const platform::UserLocale& locale);

// Writes the descriptor of `folder` for db_file: a missing one as a new
// database's (settings' user and owner), else its keys as read, its owner
// kept; a version missing or unknown becomes `layout`.
void RebuildDescriptor(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                       std::int64_t layout, const OwnerSettings& settings,
                       const platform::UserLocale& locale);

}  // namespace travesa::workspace
