#include <windows.h>
// The native calls' types need windows.h first.
#include <winternl.h>

#include "base/win32_calls.h"
#include "platform/file_lock.h"

namespace travesa::platform {
namespace {

DWORD Disposition(FileLock::Creation creation) {
  switch (creation) {
    case FileLock::Creation::kNewFile:
      return CREATE_NEW;
    case FileLock::Creation::kExisting:
      return OPEN_EXISTING;
    case FileLock::Creation::kAnyFile:
      break;
  }
  return OPEN_ALWAYS;
}

std::error_code LastError() {
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    return std::make_error_code(std::errc::no_such_file_or_directory);
  if (error == ERROR_ACCESS_DENIED) return std::make_error_code(std::errc::permission_denied);
  return std::error_code(static_cast<int>(error), std::system_category());
}

// A reparse point (a link, a junction) at the name is opened as itself and
// refused, never followed. Read access is enough for the lock, and leaves
// the file's bytes free for others to write (a temporary file is locked so).
HANDLE OpenLockFile(const std::filesystem::path& path, DWORD disposition) {
  return ::CreateFileW(base::Win32Name(path).c_str(), GENERIC_READ | DELETE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// By the file's attributes alone, without the volume query of
// GetFileInformationByHandle (see ReadFileNumber).
bool IsReparsePoint(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  return !::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info) ||
         (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The file's number on its volume. GetFileInformationByHandle and the
// FileIdInfo class also give the volume's serial number, which Wine asks
// its mount manager for at every call (some ten requests and a service's
// turn); the two handles compared come from one name a moment apart, so
// they are on one volume unless the folder itself moved meanwhile.
bool ReadFileNumber(HANDLE file, LONGLONG& number) {
  FILE_INTERNAL_INFORMATION info{};
  IO_STATUS_BLOCK status{};
  if (!NT_SUCCESS(::NtQueryInformationFile(file, &status, &info, sizeof info, FileInternalInformation)))
    return false;
  number = info.IndexNumber.QuadPart;
  return true;
}

// Whether `path` still names the file open as `file`: a holder removes its
// lock file before letting go, so a lock taken after that is on a file no
// one else will look at.
bool StillNamed(HANDLE file, const std::filesystem::path& path) {
  const HANDLE named = ::CreateFileW(base::Win32Name(path).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  LONGLONG open_number = 0;
  LONGLONG named_number = 0;
  const bool same =
      ReadFileNumber(file, open_number) && ReadFileNumber(named, named_number) && open_number == named_number;
  ::CloseHandle(named);
  return same;
}

}  // namespace

LockAttempt FileLock::TryTake(const std::filesystem::path& path, Creation creation) {
  // A signal between making the file and registering it would leave it behind.
  const base::InterruptsHeld held;
  LockAttempt attempt;
  const HANDLE file = OpenLockFile(path, Disposition(creation));
  if (file == INVALID_HANDLE_VALUE) {
    attempt.error = LastError();
    return attempt;
  }
  if (IsReparsePoint(file)) {
    ::CloseHandle(file);
    attempt.error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return attempt;
  }
  // Windows locks keep others from the bytes they cover: the lock is on one
  // byte far past any file's end, so the file itself stays readable and writable.
  OVERLAPPED far_byte{};
  far_byte.Offset = MAXDWORD;
  far_byte.OffsetHigh = 0x7FFFFFFF;
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &far_byte)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (error != ERROR_LOCK_VIOLATION)
      attempt.error = std::error_code(static_cast<int>(error), std::system_category());
    return attempt;
  }
  if (!StillNamed(file, path)) {
    ::CloseHandle(file);
    return attempt;
  }
  attempt.lock.reset(new FileLock(path, reinterpret_cast<std::intptr_t>(file)));
  return attempt;
}

FileLock::~FileLock() {
  const auto file = reinterpret_cast<HANDLE>(handle_);
  // Marked for deletion while the lock is held; it goes as the handle closes.
  FILE_DISPOSITION_INFO remove{TRUE};
  if (!keep_file_) ::SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  ::CloseHandle(file);
}

}  // namespace travesa::platform
