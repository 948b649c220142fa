#include <algorithm>
#include <exception>
#include <iostream>

#include "base/interrupt_cleanup.h"
#include "cli/command_registry.h"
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
  // Ctrl-C, a kill or a closed terminal takes a job's unfinished files with it.
  travesa::base::InstallInterruptCleanup();
  CLI::App app{"Travesa: brings legacy feed-formulation data into Quorel database files"};
  app.set_version_flag("--version", TRAVESA_VERSION);
  app.require_subcommand(1);
  CommandResult result;
  for (const auto& setup : RegisteredCommands()) setup(app, result);
  travesa::platform::UseUtf8Console();
  // CLI11 takes the arguments last first, without the program's name.
  std::vector<std::string> arguments = travesa::platform::Utf8Arguments(argc, argv);
  std::reverse(arguments.begin(), arguments.end());
  app.name(arguments.back());
  arguments.pop_back();
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return result.exit_code;
}
