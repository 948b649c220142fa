#pragma once
// What travesa-cli says of a command line it cannot take: CLI11's failure,
// told in Spanish by its kind, naming the argument at fault, with the way
// to the help.

#include <CLI/CLI.hpp>
#include <string>

namespace travesa::cli {

// Usage errors end the program with this code; 1 is a job's failure.
inline constexpr int kUsageErrorExit = 2;

// `app` is the main command after the failed parse; `error` is not one of
// CLI11's calls for help or the version.
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error);

}  // namespace travesa::cli
