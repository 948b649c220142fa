#pragma once
// travesa-cli started as a child process, with settings of its own, for the
// tests that watch it from outside: how it ends, what it took, where it
// stopped.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace travesa::test {

// Starts travesa-cli with `args` and the `settings` added to its
// environment; its output is dropped and its errors go to `errors` (or are
// dropped too). Returns the child's process id.
inline pid_t StartCli(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& settings,
                      const std::filesystem::path& errors = {}) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
  if (!std::freopen("/dev/null", "w", stdout) ||
      !std::freopen(errors.empty() ? "/dev/null" : errors.c_str(), "w", stderr))
    _exit(126);
  std::string program = TRAVESA_BIN_DIR "/travesa-cli";
  std::vector<std::string> copies = args;
  std::vector<char*> argv{program.data()};
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace travesa::test
