#include "workspace/side_file_name.h"

#include "base/utf8_path.h"

namespace travesa::workspace {
namespace {

// The most bytes a name may have on the systems' file systems (Windows
// counts UTF-16 units, never more than UTF-8 bytes).
constexpr std::size_t kMaxNameBytes = 255;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string SideFilePrefix(const std::filesystem::path& db_file, std::size_t suffix_bytes) {
  std::string name = base::PathUtf8(db_file.filename());
  const std::size_t room = kMaxNameBytes - 1 - suffix_bytes;
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && IsContinuationByte(name[cut])) --cut;
    name.resize(cut);
  }
  return "~" + name;
}

std::filesystem::path SideFile(const std::filesystem::path& db_file, const std::string& suffix) {
  return db_file.parent_path() / base::Utf8Path(SideFilePrefix(db_file, suffix.size()) + suffix);
}

}  // namespace travesa::workspace
