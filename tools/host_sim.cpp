// A stand-in for the host application that starts Travesa: it creates the
// block "ShareImport", writes the number of a window of its own as HostWnd,
// starts the window program with a legacy file, waits on its own window for
// WM_IMPORTER, and when code 4 arrives prints what Travesa left in the block.
//
//   host_sim [--travesa PATH] FILE.yaq
//
// Prints LegacyFile=..., DbFile=..., WorkFolderLeft=... on stdout. Exit code
// 0 after code 4, 1 when Travesa ended without sending it.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/host_window.h"
#include "platform/program_folder.h"
#include "platform/share_block.h"

namespace {

namespace fs = std::filesystem;
using namespace travesa::platform;

constexpr int kPollMs = 200;

// Waits for code 4 while the child runs; false when it ended without one.
bool WaitForHandOff(HostWindow& window, ChildProcess& child) {
  bool child_ended = false;
  for (;;) {
    if (const auto message = window.Wait(kPollMs)) {
      if (message->message == WM_IMPORTER && message->wparam == kImporterHostNotified) return true;
      continue;
    }
    if (child_ended) return false;
    // One more look at the window after the child ended: its message may be in flight.
    child_ended = child.HasEnded();
  }
}

}  // namespace

int main(int argc, char** argv) {
  UseUtf8Console();
  std::vector<std::string> args = Utf8Arguments(argc, argv);
  args.erase(args.begin());
  fs::path travesa = ProgramBeside("travesa");
  if (args.size() == 3 && args[0] == "--travesa") {
    travesa = travesa::base::Utf8Path(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1) {
    std::cerr << "uso: host_sim [--travesa PROGRAMA] ARCHIVO.yaq\n";
    return 2;
  }
  try {
    ShareMapping block = OpenShareBlock(true, kShareBlockName, kShareBlockSize);
    if (!block.IsOpen())
      throw std::runtime_error("No se puede crear el bloque " + std::string(kShareBlockName));
    std::ranges::fill(block.View(), 0);
    HostWindow window;
    WriteHostWnd(block.View(), window.Number());

    ChildProcess child(travesa, {args[0]});
    const bool handed_off = WaitForHandOff(window, child);
    if (handed_off) {
      std::cout << "LegacyFile=" << ReadShortString(block.View(), kLegacyFileOffset) << '\n'
                << "DbFile=" << ReadShortString(block.View(), kDbFileOffset) << '\n'
                << "WorkFolderLeft=" << static_cast<int>(block.View()[kWorkFolderLeftOffset]) << '\n';
      child.Wait();
    } else {
      std::cerr << "Travesa terminó sin avisar al anfitrión\n";
    }
    RemoveShareBlock(kShareBlockName);
    return handed_off ? 0 : 1;
  } catch (const std::exception& e) {
    RemoveShareBlock(kShareBlockName);
    std::cerr << e.what() << '\n';
    return 1;
  }
}
