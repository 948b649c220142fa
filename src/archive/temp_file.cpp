#include "archive/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "archive/errors.h"
#include "archive/messages.h"
#include "archive/tick_count.h"

namespace travesa::archive {

namespace {

// Names tried before giving up.
constexpr int kNameAttempts = 1001;

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string result = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  if (result.back() != '/') result += '/';
  return result;
}

std::string Hex(std::uint32_t value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << value;
  return text.str();
}

}  // namespace

TempFile::TempFile() {
  const std::string folder = TempFolder();
  // The milliseconds of the monotonic clock make the first name tried
  // unlikely to be taken.
  const std::uint32_t tick = TickCount();
  for (int i = 0; i < kNameAttempts; ++i) {
    std::string name = folder + "~Archiv-" + Hex(tick + static_cast<std::uint32_t>(i) + 1) + ".tmp";
    // A signal between making the file and registering it would leave it behind.
    const base::InterruptsHeld held;
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      path_ = std::move(name);
      cleanup_ = std::make_unique<base::CleanedOnInterrupt>(path_, base::CleanedOnInterrupt::Kind::kFile);
      return;
    }
  }
  throw Error(messages::kCannotBuildTempFileName);
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace travesa::archive
