#pragma once
// Files and folders a job is writing that must not outlive it. While one is
// registered, an interrupting signal (SIGINT, SIGTERM, SIGHUP; a console
// close or Ctrl-C on Windows) removes it before the signal ends the process,
// so an interrupted job leaves no half-written file or working folder.
// The removal in the handler uses system calls only and never follows a
// symbolic link.

#include <filesystem>

namespace travesa::base {

// Installs the handlers once per process; later calls do nothing. The
// programs call it at start-up; without it, nothing is removed on a signal.
void InstallInterruptCleanup();

// Registers a path for the lifetime of the object. Letting it go only
// forgets the path: removing it on the normal road stays the owner's work.
class CleanedOnInterrupt {
 public:
  enum class Kind { kFile, kFolder };
  CleanedOnInterrupt(const std::filesystem::path& path, Kind kind);
  ~CleanedOnInterrupt();
  CleanedOnInterrupt(const CleanedOnInterrupt&) = delete;
  CleanedOnInterrupt& operator=(const CleanedOnInterrupt&) = delete;

 private:
  int slot_;  // -1 when the table was full or the path too long
};

// Holds the interrupting signals back while a few steps must run together
// (putting a finished file in place); one that came meanwhile acts when the
// object goes.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

  // The held steps did what they were for (a finished file is in place): a
  // signal that came meanwhile no longer ends the process as the hold goes;
  // it is kept instead (InterruptKept), so that the job ends as done and
  // says so. Signals that come after the hold act as ever.
  void KeepSignalsThatCame();

 private:
  bool held_ = false;
};

// Whether a hold kept a signal: the job that was interrupted has done its
// work, and goes no further than that.
bool InterruptKept();

}  // namespace travesa::base
