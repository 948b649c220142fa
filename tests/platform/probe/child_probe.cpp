// A program for the child-process tests to start.
//
//   child_probe REPORT CODE [ARGUMENT...]  writes each ARGUMENT on a line of
//                                          REPORT, then ends with CODE
//   child_probe REPORT wait                runs until REPORT.go exists (at
//                                          most a minute), then ends with 0

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8_path.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::vector<std::string> args = travesa::platform::Utf8Arguments(argc, argv);
  if (args.size() < 3) return 100;
  const fs::path report = travesa::base::Utf8Path(args[1]);
  if (args[2] == "wait") {
    fs::path go = report;
    go += ".go";
    for (int tries = 0; tries < 1200 && !fs::exists(go); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(go) ? 0 : 101;
  }
  std::ofstream out(report, std::ios::binary);
  for (std::size_t i = 3; i < args.size(); ++i) out << args[i] << '\n';
  return std::stoi(args[2]);
}
