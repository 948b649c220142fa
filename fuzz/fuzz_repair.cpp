// A fuzzed database file repaired: the repair never fails but with our own
// errors, writes nothing beside its output, and what it writes passes the
// check.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/database_doctor.h"
#include "archive/archive.h"
#include "base/temp_folder.h"
#include "paradox/paradox.h"
#include "targetdb/errors.h"
#include "workspace/errors.h"

namespace {
namespace fs = std::filesystem;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const travesa::base::TempFolder folder("fuzz-repair-");
  const fs::path damaged = folder.path() / "A.QRW";
  const fs::path repaired = folder.path() / "B.QRW";
  {
    std::ofstream out(damaged, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
