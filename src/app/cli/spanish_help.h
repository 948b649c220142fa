#pragma once
// travesa-cli's help in Spanish: CLI11's own words ("Usage", "Options",
// "REQUIRED", the help flag) given the program's language. Called on the
// main command once every subcommand is added.

#include <CLI/CLI.hpp>

namespace travesa::cli {

void UseSpanishHelp(CLI::App& app);

}  // namespace travesa::cli
