#include <windows.h>
#include <sddl.h>

#include "platform/private_folder.h"

namespace travesa::platform {

std::error_code MakePrivateFolder(const std::filesystem::path& path) {
  // Protected from the parent's inheritance; full access for the owner
  // alone, passed on to what is made inside.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;OW)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
  }
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  // CreateDirectory never takes an existing folder or reparse point.
  const BOOL made = ::CreateDirectoryW(path.c_str(), &attributes);
  const DWORD error = made ? ERROR_SUCCESS : ::GetLastError();
  ::LocalFree(descriptor);
  if (made) return {};
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  return std::error_code(static_cast<int>(error), std::system_category());
}

}  // namespace travesa::platform
