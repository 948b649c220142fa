// A damaged database file repaired: the repair never fails but with our own
// errors, writes nothing beside its output, and what it writes passes the
// check. The first byte chooses the damage: even, the rest is the database
// file itself; odd, the second byte chooses a file of a sound database
// folder that the rest replaces before the folder is packed (its
// checksums then hold, so the damage reaches the tables).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/database_doctor.h"
#include "archive/archive.h"
#include "base/temp_folder.h"
#include "paradox/paradox.h"
#include "targetdb/create_db.h"
#include "targetdb/errors.h"
#include "workspace/descriptor.h"
#include "workspace/errors.h"

namespace {

namespace fs = std::filesystem;

struct SoundFolder {
  travesa::base::TempFolder folder{"fuzz-repair-sound-"};
  fs::path tables = folder.path() / "tablas";
  std::vector<std::string> files;

  SoundFolder() {
    fs::create_directories(tables);
    travesa::targetdb::CreateTables(tables);
    travesa::workspace::WriteNewDescriptor(tables, "A.QRW", {}, {});
    for (const auto& entry : fs::directory_iterator(tables))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
  }
};

void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SoundFolder sound;
  if (size < 2) return 0;
  const travesa::base::TempFolder folder("fuzz-repair-");
  const fs::path damaged = folder.path() / "A.QRW";
  const fs::path repaired = folder.path() / "B.QRW";
  if (data[0] % 2 == 0) {
    Write(damaged, data + 1, size - 1);
  } else {
    const fs::path tables = folder.path() / "tablas";
    fs::copy(sound.tables, tables);
    Write(tables / sound.files[data[1] % sound.files.size()], data + 2, size - 2);
    travesa::archive::DatabaseFile::Pack(tables, damaged, {});
    fs::remove_all(tables);
  }
  try {
    travesa::app::RepairDatabaseFile(damaged, repaired, {}, {});
  } catch (const travesa::archive::Error&) {
  } catch (const travesa::paradox::Error&) {
  } catch (const travesa::targetdb::Error&) {
  } catch (const travesa::workspace::Error&) {
  }
  for (const auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path() != damaged && entry.path() != repaired) std::abort();
  if (fs::exists(repaired) && !travesa::app::CheckDatabaseFile(repaired, {}).Sound()) std::abort();
  return 0;
}
