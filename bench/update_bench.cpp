// Updates a 1030.01 database file of 12,400 ingredients with 200 values
// each (2.48 M rows in "Val.DB", about 77 MB of tables) as the update job
// does, and in each of the same runs unpacks and packs the same file
// alone: the floor of any job that reads a database file and writes it
// again. Prints the update's time against that floor (goal: at most 1.1
// times), min/median/max of five runs, and the update's own shares.
// TRAVESA_ARCHIVE_THREADS sets the archive's threads as in the programs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/block_pipeline.h"
#include "base/environment.h"
#include "legacy/legacy.h"
#include "platform/memory_reuse.h"
#include "samples/generated_yaq.h"
#include "targetdb/create_db.h"
#include "targetdb/importer.h"
#include "testing/scratch_dir.h"
#include "workspace/descriptor.h"
#include "workspace/packing.h"
#include "workspace/workspace.h"

namespace {

namespace fs = std::filesystem;
using travesa::test::ScratchDir;

constexpr int kIngredients = 12400;
constexpr int kNutrients = 200;
constexpr int kRuns = 5;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A database file that says 1030.01 and lacks "NUTCLA.db", so that the
// update runs every step, with the imported rows of the generated source.
void WriteOldDatabase(const fs::path& db_file, const travesa::platform::UserLocale& locale) {
  ScratchDir source_dir, tables;
  travesa::test::WriteFile(source_dir / "bench.YAQ", travesa::test::GeneratedYaq(kIngredients, kNutrients));
  const auto model = travesa::legacy::ReadYaqFile(source_dir / "bench.YAQ");
  travesa::targetdb::CreateTables(tables.path());
  travesa::paradox::Database connection;
  connection.Open(tables.path());
  travesa::targetdb::Importer().Import(connection, model, "14/12/2026");
  connection.Close();
  fs::remove(tables / "NUTCLA.db");
  travesa::workspace::WriteNewDescriptor(tables.path(), db_file, {}, locale);
  auto info = travesa::workspace::ReadDescriptorFile(tables.path(), locale);
  info.Ver = travesa::targetdb::kVer1030_01;
  travesa::workspace::WriteDescriptor(tables.path(), info, {}, locale);
  travesa::workspace::PackDatabaseFolder(tables.path(), db_file, {});
}

std::uintmax_t FolderBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

struct Figures {
  double min, median, max;
};

Figures Spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

int main() {
  // As the programs do.
  travesa::platform::KeepFreedMemoryForReuse();
  const travesa::platform::UserLocale locale;
  travesa::archive::RunCallbacks archive;
  archive.threads =
      travesa::archive::ThreadsFromSetting(travesa::base::GetEnvironment(travesa::archive::kThreadsVariable));
  ScratchDir work;
  const fs::path original = work / "Granja.qrw";
  WriteOldDatabase(original, locale);
  {
    ScratchDir tables;
    travesa::workspace::UnpackDatabaseFile(original, tables.path(), archive);
    std::printf("database file %.1f MB, tables %.1f MB, %u archive threads\n",
                fs::file_size(original) / 1048576.0, FolderBytes(tables.path()) / 1048576.0,
                travesa::archive::ArchiveThreads(archive.threads));
  }

  std::vector<double> updates, floors, ratios, opens, checks, saves;
  for (int run = 0; run < kRuns; ++run) {
    ScratchDir home, out;
    const fs::path file = out / "Granja.qrw";
    fs::copy_file(original, file);

    auto start = std::chrono::steady_clock::now();
    double opened = 0, checked = 0;
    {
      travesa::workspace::WorkspaceNotices notices;
      notices.archive = archive;
      travesa::workspace::Workspace workspace(home.path(), {}, locale, notices);
      auto updated = workspace.Update(file, [&](travesa::workspace::UpdateStage stage) {
        (stage == travesa::workspace::UpdateStage::kChecking ? opened : checked) = Seconds(start);
      });
      const auto saving = std::chrono::steady_clock::now();
      updated.database->SaveAs(out / "Nueva.qrw");
      saves.push_back(Seconds(saving));
      updated.database.reset();
    }
    updates.push_back(Seconds(start));
    opens.push_back(opened);
    checks.push_back(checked - opened);

    start = std::chrono::steady_clock::now();
    {
      ScratchDir tables;
      travesa::workspace::UnpackDatabaseFile(file, tables.path(), archive);
      travesa::workspace::PackDatabaseFolder(tables.path(), out / "Repacked.qrw", archive);
    }
    floors.push_back(Seconds(start));
    ratios.push_back(updates.back() / floors.back());
  }
  const auto print = [](const char* name, const std::vector<double>& values) {
    const Figures f = Spread(values);
    std::printf("%-26s %.3f / %.3f / %.3f s\n", name, f.min, f.median, f.max);
  };
  std::printf("min / median / max of %d runs:\n", kRuns);
  print("update", updates);
  print("  open (unpack)", opens);
  print("  check (read every table)", checks);
  print("  save (pack, read back)", saves);
  print("unpack + pack", floors);
  const Figures ratio = Spread(ratios);
  std::printf("update / (unpack + pack): %.2f / %.2f / %.2f (goal <= 1.10)\n", ratio.min, ratio.median,
              ratio.max);
  return 0;
}
