#include "base/interrupt_cleanup.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "base/file.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace travesa::base {
namespace {

// A job has a handful of these at once (its output, a working folder, the
// archive's temporary files); the table is fixed so the handler needs no
// allocation.
constexpr int kSlotCount = 32;
constexpr std::size_t kMaxPath = 4096;

enum SlotState : int { kFree = 0, kClaimed = 1, kFile = 2, kFolder = 3 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kMaxPath];
};

Slot slots[kSlotCount];
std::atomic<bool> installed{false};
// A hold was asked to keep the signals that came while it held, and one was kept.
std::atomic<bool> keep_requested{false};
std::atomic<bool> interrupt_kept{false};

#ifdef _WIN32

std::atomic<int> held_depth{0};
// The last hold ended asking to keep what came while it held.
std::atomic<bool> hold_kept_signals{false};

void RemoveRegistered() {
  for (Slot& slot : slots) {
    const int state = slot.state.load(std::memory_order_acquire);
    std::error_code ignored;
    if (state == kFile) std::filesystem::remove(SystemName(std::filesystem::path(slot.path)), ignored);
    if (state == kFolder) RemoveAll(std::filesystem::path(slot.path));
  }
}

// Runs in a thread of its own; returning FALSE lets the default handler end
// the process.
BOOL WINAPI OnConsoleEvent(DWORD) {
  const bool during_hold = held_depth.load() > 0;
  while (held_depth.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (during_hold && hold_kept_signals.load()) {
    interrupt_kept = true;
    return TRUE;
  }
  RemoveRegistered();
  return FALSE;
}

#else

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Folders nested deeper than this are left: the working folders hold a
// database's few levels at most.
constexpr int kMaxDepth = 16;

// The record the getdents64 system call fills.
struct DirectoryEntry {
  std::uint64_t inode;
  std::int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void RemoveFolderAt(int parent, const char* name, int depth);

// Empties the folder open as `folder`. Entries are removed while the folder
// is read, so it is read again from the start until a pass removes nothing.
void EmptyFolder(int folder, int depth) {
  alignas(8) char buffer[2048];
  for (bool removed = true; removed;) {
    removed = false;
    if (::lseek(folder, 0, SEEK_SET) < 0) return;
    for (;;) {
      const long bytes = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
      if (bytes <= 0) break;
      for (long at = 0; at < bytes;) {
        const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
        at += entry->length;
        if (IsDotOrDotDot(entry->name)) continue;
        // A link, like a file, is unlinked itself and never followed.
        if (::unlinkat(folder, entry->name, 0) == 0) {
          removed = true;
        } else if (depth < kMaxDepth) {
          RemoveFolderAt(folder, entry->name, depth + 1);
          removed = true;
        }
      }
    }
  }
}

void RemoveFolderAt(int parent, const char* name, int depth) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  EmptyFolder(folder, depth);
  ::close(folder);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

void RemoveRegistered() {
  for (Slot& slot : slots) {
    const int state = slot.state.load(std::memory_order_acquire);
    if (state == kFile) ::unlink(slot.path);
    if (state == kFolder) RemoveFolderAt(AT_FDCWD, slot.path, 0);
  }
}

// Removes what is registered, then ends the process by the same signal, so
// the shell and a parent see how it ended.
void OnInterrupt(int signal) {
  const int saved_errno = errno;
  RemoveRegistered();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);  // pending until the handler returns and the mask drops
  errno = saved_errno;
}

sigset_t InterruptSignals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int signal : kSignals) ::sigaddset(&set, signal);
  return set;
}

#endif

}  // namespace

void InstallInterruptCleanup() {
  if (installed.exchange(true)) return;
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_mask = InterruptSignals();  // one cleanup at a time
  for (int signal : kSignals) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    // A signal the parent set to be ignored (nohup, a background job) stays ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
#endif
}

CleanedOnInterrupt::CleanedOnInterrupt(const std::filesystem::path& path, Kind kind) : slot_(-1) {
  const std::string text = std::filesystem::absolute(path).string();
  if (text.size() >= kMaxPath) return;
  for (int i = 0; i < kSlotCount; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kClaimed)) continue;
    std::memcpy(slots[i].path, text.c_str(), text.size() + 1);
    slots[i].state.store(kind == Kind::kFile ? kFile : kFolder, std::memory_order_release);
    slot_ = i;
    return;
  }
}

CleanedOnInterrupt::~CleanedOnInterrupt() {
  if (slot_ >= 0) slots[slot_].state.store(kFree, std::memory_order_release);
}

InterruptsHeld::InterruptsHeld() {
#ifdef _WIN32
  if (held_depth++ == 0) hold_kept_signals = false;
  held_ = true;
#else
  const sigset_t set = InterruptSignals();
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &set, &previous);
  // Only the outermost hold lets them go again.
  held_ = ::sigismember(&previous, SIGINT) == 0;
#endif
}

void InterruptsHeld::KeepSignalsThatCame() { keep_requested = true; }

bool InterruptKept() { return interrupt_kept.load(); }

InterruptsHeld::~InterruptsHeld() {
  if (!held_) return;
#ifdef _WIN32
  if (held_depth.load() == 1) hold_kept_signals = keep_requested.exchange(false);
  --held_depth;
#else
  const sigset_t set = InterruptSignals();
  if (keep_requested.exchange(false)) {
    // Taken while still held, so they never reach the handler.
    const timespec now{};
    while (::sigtimedwait(&set, nullptr, &now) > 0) interrupt_kept = true;
  }
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
}

}  // namespace travesa::base
