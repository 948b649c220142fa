#include "archive/temp_file.h"

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "archive/errors.h"
#include "archive/messages.h"
#include "archive/tick_count.h"
#include "base/file.h"
#include "base/unique_folder.h"
#include "base/utf8_path.h"

namespace travesa::archive {

namespace {

// Names tried before giving up.
constexpr int kNameAttempts = 1001;

std::string Hex(std::uint32_t value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

}  // namespace

TempFile::TempFile() {
  const std::filesystem::path folder = base::TemporaryFolder();
  // The milliseconds of the monotonic clock make the first name tried
  // unlikely to be taken.
  const std::uint32_t tick = TickCount();
  for (int i = 0; i < kNameAttempts; ++i) {
    const std::filesystem::path name =
        folder / ("~Archiv-" + Hex(tick + static_cast<std::uint32_t>(i) + 1) + ".tmp");
    // A signal between making the file and registering it would leave it behind.
    const base::InterruptsHeld held;
    std::error_code error;
    if (base::File::Open(name, base::File::Mode::kCreateNew, error)) {
      path_ = base::PathUtf8(name);
      cleanup_ = std::make_unique<base::CleanedOnInterrupt>(path_, base::CleanedOnInterrupt::Kind::kFile);
      return;
    }
  }
  throw Error(messages::kCannotBuildTempFileName);
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove(base::Utf8Path(path_), ignored);
}

}  // namespace travesa::archive
