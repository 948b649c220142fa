// Opens arbitrary bytes as a database file, lists, verifies and extracts it
// into a scratch folder (database_file_exercise.h says what is a finding).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/temp_folder.h"
#include "database_file_exercise.h"

namespace {

namespace fs = std::filesystem;

// root/input.qrw, root/a/b/out: names escaping "out" land in root, a or b.
struct Scratch {
  travesa::base::TempFolder folder{"fuzz-archive-"};
  fs::path root = folder.path();
  fs::path extract = root / "a" / "b" / "out";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  const fs::path input = scratch.root / "input.qrw";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  fuzz::ExerciseDatabaseFile(input, scratch.root, scratch.extract,
                             {input, scratch.root / "a", scratch.root / "a" / "b"});
  return 0;
}
