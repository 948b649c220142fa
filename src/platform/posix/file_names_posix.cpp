#include "platform/file_names.h"

namespace travesa::platform {

bool IsValidFileName(const std::filesystem::path& name) {
  return !name.empty() && name != "." && name != "..";
}

}  // namespace travesa::platform
