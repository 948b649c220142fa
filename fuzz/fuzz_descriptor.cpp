// Arbitrary bytes as a database's "DB.def": read under both decimal
// separators, written back and read again. The errors of the workspace are
// the only acceptable failure.

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "base/temp_folder.h"
#include "platform/user_locale.h"
#include "workspace/descriptor.h"
#include "workspace/errors.h"
#include "workspace/owner_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace travesa;
  static const base::TempFolder folder{"fuzz-descriptor-"};
  {
    std::ofstream out(workspace::DescriptorPath(folder.path()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (const char separator : {',', '.'}) {
    const platform::UserLocale locale{separator, "dd/MM/yyyy"};
    try {
      const targetdb::DbDescriptor info = workspace::ReadDescriptorFile(folder.path(), locale);
      workspace::WriteDescriptor(folder.path(), info, workspace::OwnerSettings{}, locale);
      workspace::ReadDescriptorFile(folder.path(), locale);
    } catch (const workspace::Error&) {
    }
  }
  return 0;
}
