#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "base/win32_calls.h"
#include "platform/private_folder.h"

namespace travesa::platform {
namespace {

std::error_code LastError() {
  return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

// The user this process runs as, in SDDL's "S-1-5-..." form, from its token.
// The access list names that user: the "Owner Rights" SID instead grants
// whoever owns the folder, which Wine maps to no Unix permission at all.
std::error_code TokenUserSid(std::wstring& sid) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return LastError();
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  const BOOL read = ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  const std::error_code error = read ? std::error_code() : LastError();
  ::CloseHandle(token);
  if (error) return error;
  LPWSTR text = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text))
    return LastError();
  sid = text;
  ::LocalFree(text);
  return {};
}

}  // namespace

std::error_code MakePrivateFolder(const std::filesystem::path& path) {
  std::wstring user;
  if (const std::error_code error = TokenUserSid(user)) return error;
  // Protected from the parent's inheritance; full access for this user
  // alone, passed on to what is made inside.
  const std::wstring access_list = L"D:P(A;OICI;FA;;;" + user + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(access_list.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    return LastError();
  }
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  // CreateDirectory never takes an existing folder or reparse point.
  const BOOL made = ::CreateDirectoryW(base::Win32Name(path).c_str(), &attributes);
  const DWORD error = made ? ERROR_SUCCESS : ::GetLastError();
  ::LocalFree(descriptor);
  if (made) return {};
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  return std::error_code(static_cast<int>(error), std::system_category());
}

}  // namespace travesa::platform
