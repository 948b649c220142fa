/*
 * Settles a run's thread count, with 0 standing for "not set" between the two functions.
 */
#include "archive/thread_setting.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/usable_cores.h"

namespace travesa::archive {

unsigned ThreadsFromSetting(const std::optional<std::string>& setting) {
  if (!setting) return 0;
  unsigned threads = 0;
  const char* end = setting->data() + setting->size();
  const auto [stop, error] = std::from_chars(setting->data(), end, threads);
  // The whole text must be digits that fit an unsigned: "8" gives 8, while "8 ", "-1" and "" give
  // 0.
  return error == std::errc() && stop == end ? threads : 0;
}

unsigned ArchiveThreads(unsigned wanted) {
  if (wanted > 0) return std::min(wanted, kMaxArchiveThreads);
  return std::clamp(platform::UsableCores(), 1u, kMaxArchiveThreads);
}

}  // namespace travesa::archive
