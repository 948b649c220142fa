#include <windows.h>
// The shell's headers need windows.h first.
#include <shellapi.h>

#include <system_error>

#include "platform/desktop/recycle_bin.h"

namespace travesa::platform {

bool MoveToRecycleBin(const std::filesystem::path& path) {
  std::error_code error;
  // The shell needs a full name to keep where the file came from; it takes
  // a list of names, each ended by a zero and the list by a second one.
  std::wstring from = std::filesystem::absolute(path, error).lexically_normal().make_preferred().wstring();
  if (error) return false;
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  const int result = SHFileOperationW(&operation);
  return result == 0 && !operation.fAnyOperationsAborted && !std::filesystem::exists(path, error);
}

}  // namespace travesa::platform
