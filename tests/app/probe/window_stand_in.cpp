// Stands in for the window in host_sim's tests, doing only its hand-off:
// it opens the host's block as the window does, writes the legacy file it
// was given, its name with ".QRW" and WorkFolderLeft 1, and posts code 4 to
// HostWnd. Given a file named "sin-aviso.yaq" it ends without a word.
//
//   window_stand_in FILE.yaq

#include <filesystem>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/console.h"
#include "platform/host_window.h"
#include "platform/share_block.h"

int main(int argc, char** argv) {
  using namespace travesa::platform;
  const std::vector<std::string> args = Utf8Arguments(argc, argv);
  if (args.size() != 2) return 2;
  ShareMapping block = OpenShareBlock(false, kShareBlockName, kShareBlockSize);
  if (!block.IsOpen()) return 3;
  std::filesystem::path legacy_file = travesa::base::Utf8Path(args[1]);
  if (legacy_file.filename() == "sin-aviso.yaq") return 0;
  WriteShortString(block.View(), kLegacyFileOffset, args[1]);
  WriteShortString(block.View(), kDbFileOffset,
                   travesa::base::PathUtf8(legacy_file.replace_extension(".QRW")));
  block.View()[kWorkFolderLeftOffset] = 1;
  return PostToHostWindow(ReadHostWnd(block.View()), {WM_IMPORTER, kImporterHostNotified, 0}) ? 0 : 4;
}
