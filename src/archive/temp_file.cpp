#include "archive/temp_file.h"

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "archive/errors.h"
#include "archive/messages.h"
#include "archive/tick_count.h"
#include "base/unique_folder.h"
#include "base/utf8_path.h"
#include "platform/file_lock.h"

namespace travesa::archive {

namespace {

// Names tried before giving up.
constexpr int kNameAttempts = 1001;
constexpr char kPrefix[] = "~Archiv-";
constexpr char kSuffix[] = ".tmp";

std::string Hex(std::uint32_t value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

}  // namespace

std::string TempFileName(std::uint32_t number) { return kPrefix + Hex(number) + kSuffix; }

namespace {

void RemoveOrphanedTempFiles(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = base::PathUtf8(entry.path().filename());
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) continue;
    if (entry.symlink_status(error).type() != std::filesystem::file_type::regular) continue;
    // Free means its process is gone; taking it removes it as the lock goes.
    platform::FileLock::TryTake(entry.path(), platform::FileLock::Creation::kExisting);
  }
}

}  // namespace

TempFile::TempFile() {
  const std::filesystem::path folder = base::TemporaryFolder();
  RemoveOrphanedTempFiles(folder);
  // The milliseconds of the monotonic clock make the first name tried
  // unlikely to be taken.
  const std::uint32_t tick = TickCount();
  for (int i = 0; i < kNameAttempts; ++i) {
    const std::filesystem::path name = folder / TempFileName(tick + static_cast<std::uint32_t>(i) + 1);
    // Made exclusively (nothing planted at the name is taken), locked, and
    // removed by an interrupting signal as long as it is held.
    platform::LockAttempt attempt = platform::FileLock::TryTake(name, platform::FileLock::Creation::kNewFile);
    if (attempt.lock) {
      held_ = std::move(attempt.lock);
      path_ = base::PathUtf8(name);
      return;
    }
  }
  throw Error(messages::kCannotBuildTempFileName);
}

// The lock's going removes the file.
TempFile::~TempFile() = default;

}  // namespace travesa::archive
