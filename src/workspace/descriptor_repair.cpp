#include "workspace/descriptor_repair.h"

#include <system_error>

#include "targetdb/upgrade_steps.h"
#include "workspace/descriptor.h"

namespace travesa::workspace {

DescriptorCheck CheckDescriptor(const std::filesystem::path& folder, const platform::UserLocale& locale) {
  DescriptorCheck check;
  std::error_code error;
  if (!std::filesystem::is_regular_file(DescriptorPath(folder), error)) {
    check.missing = true;
    return check;
  }
  check.version = ReadDescriptorFile(folder, locale).Ver;
  check.no_version = check.version == 0;
  check.unknown_version = !check.no_version && !targetdb::IsKnownLayout(check.version);
  return check;
}

void RebuildDescriptor(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                       std::int64_t layout, const OwnerSettings& settings,
                       const platform::UserLocale& locale) {
  const DescriptorCheck check = CheckDescriptor(folder, locale);
  if (check.missing) WriteNewDescriptor(folder, db_file, settings, locale);
  targetdb::DbDescriptor info = ReadDescriptorFile(folder, locale);
  if (!check.missing && check.Sound()) return;
  if (check.missing || check.no_version || check.unknown_version) info.Ver = layout;
  OwnerSettings owner = settings;
  owner.owner_code = info.Password;  // the owner stays who it was
  WriteDescriptor(folder, info, owner, locale);
}

}  // namespace travesa::workspace
