#pragma once
// Runs a shell command line and keeps what it printed, for the tests that
// drive the programs from outside, as a user's shell would (POSIX only).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace travesa::test {

struct CommandOutput {
  int exit_code = -1;  // -1 when the command did not end by itself
  std::string out;     // what reached its standard output
};

// `command_line` as the shell takes it, redirections included.
inline CommandOutput RunCommand(const std::string& command_line) {
  CommandOutput result;
  FILE* pipe = popen(command_line.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace travesa::test
