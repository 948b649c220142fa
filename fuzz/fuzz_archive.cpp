// Opens arbitrary bytes as a database file, lists, verifies and extracts it
// into a scratch folder. Any crash or sanitizer report is a finding, and so
// is a file that appears anywhere but below the extraction folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/archive.h"
#include "base/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// root/input.qrw, root/a/b/out: names escaping "out" land in root, a or b.
struct Scratch {
  travesa::base::TempFolder folder{"fuzz-archive-"};
  fs::path root = folder.path();
  fs::path extract = root / "a" / "b" / "out";
};

void RequireOnlyExpectedFiles(const Scratch& scratch) {
  for (const auto& item : fs::recursive_directory_iterator(scratch.root)) {
    const fs::path& path = item.path();
    const bool expected = path == scratch.root / "input.qrw" || path == scratch.root / "a" ||
                          path == scratch.root / "a" / "b" || path == scratch.extract ||
                          path.string().starts_with(scratch.extract.string() + "/");
    if (!expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  const fs::path input = scratch.root / "input.qrw";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  fs::create_directories(scratch.extract);
  // Every failed file is skipped, so that the rest of the input is read too.
  const travesa::archive::RunCallbacks go_on{{},
                                             [](const std::exception&, const travesa::archive::FileEntry&) {
                                               return travesa::archive::FailedFileDecision::kContinue;
                                             },
                                             {}};
  try {
    travesa::archive::DatabaseFile database(input.string(), go_on);
    database.List();
    database.Verify();
    database.UnpackInto(scratch.extract.string());
  } catch (const std::exception&) {
  }
  RequireOnlyExpectedFiles(scratch);
  std::error_code ignored;
  fs::remove_all(scratch.extract, ignored);
  return 0;
}
