#include "testing/scratch_dir.h"

#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/file.h"
#include "base/whole_file.h"

namespace travesa::test {

ScratchDir::ScratchDir() : folder_("travesa-test-") {}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Tests may leave read-only files behind; make them removable first.
  for (const base::FolderEntry& entry : base::EntriesUnder(path())) {
    std::filesystem::permissions(base::SystemName(entry.path), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
}

// A plain write: fixtures need no trip to the disk.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the check brings out errors still held back by buffering; a stream that never
  // opened fails here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::optional<std::string> bytes = base::ReadWholeFile(path);
  if (!bytes) throw std::runtime_error("cannot read " + path.string());
  return std::move(*bytes);
}

}  // namespace travesa::test
