#pragma once
// The database doctor: a damaged database file checked level by level (its
// archive, each table family, the Quorel tables, the descriptor), and a
// repaired copy of it written from everything that can still be read. The
// file itself is never written; the check writes nothing but a private
// working folder, removed before it returns.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/user_locale.h"
#include "workspace/owner_settings.h"

namespace travesa::app {

struct DoctorFinding {
  // 0: data is lost; 1: the database does not open as it is; 2: its data is
  // whole, but something beside it is not.
  int severity = 0;
  std::string kind;  // a stable word for support tools
  std::string text;  // one Spanish sentence
};

struct DoctorCheck {
  std::vector<DoctorFinding> findings;  // most serious first
  bool Sound() const { return findings.empty(); }
};

// Throws archive::Error when `file` cannot be read at all.
DoctorCheck CheckDatabaseFile(const std::filesystem::path& file, const platform::UserLocale& locale);

struct DoctorRepair {
  std::vector<std::string> report;  // Spanish lines
  bool lost = false;                // something could not be recovered
};

// Writes `output` through a pending file put in place once it is read back
// whole. Throws archive::Error when `file` cannot be read or holds no
// archive, and the workspace's error when `output` exists or cannot be
// written.
DoctorRepair RepairDatabaseFile(const std::filesystem::path& file, const std::filesystem::path& output,
                                const workspace::OwnerSettings& settings, const platform::UserLocale& locale);

}  // namespace travesa::app
