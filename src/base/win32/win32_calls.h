#pragma once
// Windows only: what the Win32 calls of base and platform share, the form
// of a name they are given and the meaning of the errors they return.

#include <filesystem>
#include <string>
#include <system_error>

namespace travesa::base {

// The name for a wide-character Win32 call: absolute, and for a name of
// MAX_PATH (260) characters or more the "\\?\" form, which lifts that limit.
std::wstring Win32Name(const std::filesystem::path& path);

// A GetLastError() code as a portable error: the common ones compare equal
// to their std::errc, the rest to std::errc::io_error.
std::error_code ErrorFromWin32(unsigned long code);
std::error_code LastWin32Error();

}  // namespace travesa::base
