// Imports a generated legacy file of N ingredients with 200 values each as
// the import job does: reading the file, building the tables in a fresh
// database folder, and packing the folder into a database file. Prints each
// share, the time per value beyond the fixed cost between 1,000 and 5,000
// ingredients (goal: at most 2 µs), and the 5,000-ingredient import against
// packing its finished tables alone (goal: at most 1.5 times). A 10,000-
// ingredient import checks the scaling (at most 12 times the time of 1,000).
// Best of three runs per size: the machine is shared.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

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

constexpr int kNutrients = 200;
constexpr int kRuns = 3;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Shares {
  double read = 0, build = 0, pack = 0;
  double Total() const { return read + build + pack; }
};

// One import of `source`, packed on `threads` (RunCallbacks::threads);
// nullopt (with the reason printed) when it fails.
std::optional<Shares> ImportOnce(const fs::path& source, unsigned threads) {
  Shares shares;
  ScratchDir tables, packed;
  try {
    auto start = std::chrono::steady_clock::now();
    const auto model = travesa::legacy::ReadYaqFile(source);
    shares.read = Seconds(start);

    start = std::chrono::steady_clock::now();
    travesa::targetdb::CreateTables(tables.path());
    travesa::paradox::Database connection;
    connection.Open(tables.path());
    travesa::targetdb::Importer().Import(connection, model, "14/12/2026");
    connection.Close();  // the rows reach the files here
    shares.build = Seconds(start);

    start = std::chrono::steady_clock::now();
    travesa::archive::RunCallbacks packing;
    packing.threads = threads;
    travesa::archive::DatabaseFile::Pack(tables.path(), packed / "db.qrw", packing);
    shares.pack = Seconds(start);
  } catch (const std::exception& e) {
    std::printf("  failed: %s\n", e.what());
    return std::nullopt;
  }
  return shares;
}

std::optional<Shares> BestImport(int ingredients, unsigned threads) {
  ScratchDir source_dir;
  const auto source = source_dir / "bench.YAQ";
  travesa::test::WriteFile(source, travesa::test::GeneratedYaq(ingredients, kNutrients));
  std::optional<Shares> best;
  for (int run = 0; run < kRuns; ++run) {
    const auto shares = ImportOnce(source, threads);
    if (!shares) return std::nullopt;
    if (!best || shares->Total() < best->Total()) best = shares;
  }
  const double total = best->Total();
  std::printf(
      "%6d ingredients: %.3f s = read %.3f (%.0f%%) + build tables %.3f (%.0f%%) + pack %.3f (%.0f%%)\n",
      ingredients, total, best->read, 100 * best->read / total, best->build, 100 * best->build / total,
      best->pack, 100 * best->pack / total);
  return best;
}

}  // namespace

int main() {
  // As the programs do.
  travesa::platform::KeepFreedMemoryForReuse();
  const unsigned threads =
      travesa::archive::ThreadsFromSetting(travesa::base::GetEnvironment(travesa::archive::kThreadsVariable));
  std::map<int, Shares> imports;
  for (const int ingredients : {1000, 5000, 10000}) {
    if (const auto shares = BestImport(ingredients, threads)) imports[ingredients] = *shares;
  }
  if (imports.contains(1000) && imports.contains(5000)) {
    const double values = 4000.0 * kNutrients;
    const double per_value = (imports[5000].Total() - imports[1000].Total()) / values;
    std::printf("per value beyond the fixed cost (1,000 -> 5,000 ingredients): %.2f us (goal <= 2.00)\n",
                per_value * 1e6);
    std::printf("5,000 ingredients: import %.2fx packing its tables alone (goal <= 1.50)\n",
                imports[5000].Total() / imports[5000].pack);
  }
  if (imports.contains(1000) && imports.contains(10000)) {
    const double ratio = imports[10000].Total() / imports[1000].Total();
    std::printf("1,000 -> 10,000 ingredients: %.2fx the time for 10x the rows (limit 12x): %s\n", ratio,
                ratio <= 12.0 ? "ok" : "TOO SLOW");
  } else {
    std::printf("1,000 -> 10,000 ingredients: no figure, a size did not import\n");
  }
  return 0;
}
