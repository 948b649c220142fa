#include "archive/thread_setting.h"

#include <charconv>
#include <system_error>

namespace travesa::archive {

unsigned ThreadsFromSetting(const std::optional<std::string>& setting) {
  if (!setting) return 0;
  unsigned threads = 0;
  const char* end = setting->data() + setting->size();
  const auto [stop, error] = std::from_chars(setting->data(), end, threads);
  return error == std::errc() && stop == end ? threads : 0;
}

}  // namespace travesa::archive
