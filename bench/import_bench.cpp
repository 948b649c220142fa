// Imports generated legacy files of 500 and 5,000 ingredients with 200
// values each, and of 20,000 with 124 (2.48 M values, a large legacy file
// within what "Val.DB" holds), as the import job does (reading the file, creating and
// filling the tables of a fresh database folder, writing them and packing
// the folder into a database file), and in each run packs the same finished
// folder alone, the floor of any import: its ratio to the import must stay
// within 1.20 at every size. Prints min / median / max of the runs, the
// import's shares, and the time per value beyond the fixed cost. Threads as
// TRAVESA_ARCHIVE_THREADS says (one per core when unset), as the programs do.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "base/environment.h"
#include "legacy/legacy.h"
#include "platform/memory_reuse.h"
#include "samples/generated_yaq.h"
#include "targetdb/create_db.h"
#include "targetdb/importer.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using travesa::test::ScratchDir;

// A size measured: its source and how many runs.
struct Size {
  int ingredients, nutrients, runs;
  int Values() const { return ingredients * nutrients; }
};
constexpr Size kSizes[] = {{500, 200, 5}, {5000, 200, 5}, {20000, 124, 3}};
constexpr double kGoal = 1.20;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One run: the import's shares and the floor, packing its tables alone.
struct Run {
  double read = 0, build = 0, pack = 0;
  double pack_alone = 0;
  double Import() const { return read + build + pack; }
  double Ratio() const { return Import() / pack_alone; }
};

// The import of `source`, then the packing of the folder it filled;
// nullopt (with the reason printed) when either fails.
std::optional<Run> RunOnce(const fs::path& source, unsigned threads) {
  Run run;
  ScratchDir tables, packed;
  travesa::archive::RunCallbacks packing;
  packing.threads = threads;
  try {
    auto start = std::chrono::steady_clock::now();
    const auto model = travesa::legacy::ReadYaqFile(source);
    run.read = Seconds(start);

    start = std::chrono::steady_clock::now();
    travesa::targetdb::CreateTables(tables.path());
    travesa::paradox::Database connection;
    connection.Open(tables.path());
    travesa::targetdb::Importer().Import(connection, model, "14/12/2026");
    connection.Close();  // the rows reach the files here
    run.build = Seconds(start);

    start = std::chrono::steady_clock::now();
    travesa::archive::DatabaseFile::Pack(tables.path(), packed / "import.qrw", packing);
    run.pack = Seconds(start);

    // The same folder, its files as warm in the cache as the import's were.
    start = std::chrono::steady_clock::now();
    travesa::archive::DatabaseFile::Pack(tables.path(), packed / "alone.qrw", packing);
    run.pack_alone = Seconds(start);
  } catch (const std::exception& e) {
    std::printf("  failed: %s\n", e.what());
    return std::nullopt;
  }
  return run;
}

struct Spread {
  double min, median, max;
};

Spread SpreadOf(const std::vector<Run>& runs, double (*figure)(const Run&)) {
  std::vector<double> values;
  for (const Run& run : runs) values.push_back(figure(run));
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// The runs of one size, printed; empty when one failed.
std::vector<Run> Measure(const Size& size, unsigned threads) {
  ScratchDir source_dir;
  const auto source = source_dir / "bench.YAQ";
  travesa::test::WriteFile(source, travesa::test::GeneratedYaq(size.ingredients, size.nutrients));
  std::vector<Run> done;
  for (int i = 0; i < size.runs; ++i) {
    const auto run = RunOnce(source, threads);
    if (!run) return {};
    done.push_back(*run);
  }
  const auto print = [&](const char* name, double (*figure)(const Run&)) {
    const Spread s = SpreadOf(done, figure);
    std::printf("  %-28s %.3f / %.3f / %.3f\n", name, s.min, s.median, s.max);
  };
  std::printf("%d ingredients (%d values), min / median / max of %d runs:\n", size.ingredients, size.Values(),
              size.runs);
  print("import, s", [](const Run& r) { return r.Import(); });
  print("  reading the file, s", [](const Run& r) { return r.read; });
  print("  building the tables, s", [](const Run& r) { return r.build; });
  print("  packing, s", [](const Run& r) { return r.pack; });
  print("packing its tables alone, s", [](const Run& r) { return r.pack_alone; });
  const Spread ratio = SpreadOf(done, [](const Run& r) { return r.Ratio(); });
  std::printf("  import / packing alone:      %.2f / %.2f / %.2f (goal <= %.2f): %s\n", ratio.min,
              ratio.median, ratio.max, kGoal, ratio.max <= kGoal ? "ok" : "NOT MET");
  return done;
}

}  // namespace

int main() {
  // As the programs do.
  travesa::platform::KeepFreedMemoryForReuse();
  const unsigned threads =
      travesa::archive::ThreadsFromSetting(travesa::base::GetEnvironment(travesa::archive::kThreadsVariable));
  std::vector<std::pair<Size, double>> medians;  // of the import, per size measured
  for (const Size& size : kSizes) {
    const std::vector<Run> done = Measure(size, threads);
    if (!done.empty())
      medians.push_back({size, SpreadOf(done, [](const Run& r) { return r.Import(); }).median});
  }
  for (std::size_t i = 1; i < medians.size(); ++i) {
    const auto& [from, from_time] = medians[i - 1];
    const auto& [to, to_time] = medians[i];
    std::printf("per value beyond the fixed cost (%d -> %d values, medians): %.2f us\n", from.Values(),
                to.Values(), (to_time - from_time) / (to.Values() - from.Values()) * 1e6);
  }
  return 0;
}
