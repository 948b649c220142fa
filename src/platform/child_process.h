#pragma once
// Another program started by this one, as a host starts Travesa: it shares
// this program's environment, console and standard streams, and runs on its
// own while this one waits for it or does other work.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace travesa::platform {

class ChildProcess {
 public:
  // Starts `program` with `arguments` (UTF-8, each passed as one argument
  // whatever its spaces or quotes). Raises platform::Error naming the
  // program when it cannot be started.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
  // Lets a running child run on; it is not waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether it has ended, without waiting; its exit code is then known.
  bool HasEnded();
  // Waits for its end; its exit code (on POSIX systems 128 plus the signal
  // that ended it).
  int Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace travesa::platform
