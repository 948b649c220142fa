#include <algorithm>
#include <exception>
#include <iostream>

#include "base/interrupt_cleanup.h"
#include "cli/command_registry.h"
#include "cli/messages.h"
#include "cli/spanish_help.h"
#include "cli/usage_errors.h"
#include "platform/console.h"
#include "platform/memory_reuse.h"

namespace travesa::cli {

std::vector<CommandSetup>& RegisteredCommands() {
  static std::vector<CommandSetup> commands;
  return commands;
}

}  // namespace travesa::cli

int main(int argc, char** argv) {
  using namespace travesa::cli;
  travesa::platform::KeepFreedMemoryForReuse();
  travesa::platform::BufferOutputWithoutConsole();
  // Ctrl-C, a kill or a closed terminal takes a job's unfinished files with it.
  travesa::base::InstallInterruptCleanup();
  CLI::App app{messages::kProgramDescription};
  app.set_version_flag("--version", TRAVESA_VERSION, messages::kVersionFlag);
  app.require_subcommand(1);
  CommandResult result;
  for (const auto& setup : RegisteredCommands()) setup(app, result);
  UseSpanishHelp(app);
  travesa::platform::UseUtf8Console();
  // CLI11 takes the arguments last first, without the program's name.
  std::vector<std::string> arguments = travesa::platform::Utf8Arguments(argc, argv);
  std::reverse(arguments.begin(), arguments.end());
  app.name(arguments.back());
  arguments.pop_back();
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& e) {
    // The help and the version are printed, with exit code 0.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << UsageErrorText(app, e) << '\n';
    return kUsageErrorExit;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return result.exit_code;
}
