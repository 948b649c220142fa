#include <sys/stat.h>

#include <cerrno>

#include "platform/private_folder.h"

namespace travesa::platform {

std::error_code MakePrivateFolder(const std::filesystem::path& path) {
  // mkdir never follows a link at the name and never takes an existing folder.
  if (::mkdir(path.c_str(), 0700) == 0) return {};
  return std::error_code(errno, std::generic_category());
}

}  // namespace travesa::platform
