// A fuzzed file inside an otherwise sound database folder, taken through
// what the update job does with it: every table read whole, then the
// upgrade steps (columns and indexes added, tables written). The first two
// bytes choose which file of the family is replaced (a table, a primary or
// secondary index, a validity file); the rest is its content. Our own
// errors are the only acceptable failure.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/temp_folder.h"
#include "paradox/paradox.h"
#include "targetdb/create_db.h"
#include "targetdb/errors.h"
#include "targetdb/table_check.h"
#include "targetdb/upgrade_steps.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
  travesa::base::TempFolder folder{"fuzz-update-"};
  fs::path sound = folder.path() / "sound";
  fs::path work = folder.path() / "work";
  std::vector<std::string> files;

  Scratch() {
    fs::create_directories(sound);
    travesa::targetdb::CreateTables(sound);
    for (const auto& entry : fs::directory_iterator(sound)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  if (size < 2) return 0;
  std::error_code ignored;
  fs::remove_all(scratch.work, ignored);
  fs::copy(scratch.sound, scratch.work);
  const std::size_t choice = (std::size_t{data[0]} << 8 | data[1]) % scratch.files.size();
  {
    std::ofstream out(scratch.work / scratch.files[choice], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + 2, static_cast<std::streamsize>(size - 2));
  }
  try {
    {
      travesa::paradox::Database tables;
      tables.Open(scratch.work);
      travesa::targetdb::ReadEveryTable(tables);
      travesa::targetdb::ApplyEveryStep(tables);
      tables.Close();
    }
    // What the steps wrote reads back.
    travesa::paradox::Database written;
    written.Open(scratch.work, /*read_only=*/true);
    travesa::targetdb::ReadEveryTable(written);
  } catch (const travesa::targetdb::Error&) {
  } catch (const travesa::paradox::Error&) {
  }
  return 0;
}
