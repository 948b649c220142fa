// Imports a generated legacy file of N ingredients with 200 values each into
// a fresh database folder, and reports the time per 100,000 rows written.
// Going from 1,000 to 10,000 ingredients should cost at most 12x the time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "legacy/legacy.h"
#include "samples/yaq_writer.h"
#include "testing/scratch_dir.h"
#include "targetdb/create_db.h"
#include "targetdb/importer.h"

namespace {

using travesa::test::ScratchDir;

constexpr int kNutrients = 200;

std::string GeneratedYaq(int ingredients) {
  travesa::test::YaqFixture fixture;
  for (int n = 1; n <= kNutrients; ++n) {
    fixture.nutrientes.push_back({"Nutriente " + std::to_string(n), "%", static_cast<std::uint16_t>(n)});
  }
  for (int i = 1; i <= ingredients; ++i) {
    travesa::legacy::InsumoItem ingredient{
        "Insumo " + std::to_string(i), 2, static_cast<std::uint16_t>(i), {}};
    for (int n = 1; n <= kNutrients; ++n) {
      ingredient.Valores.push_back({static_cast<std::uint16_t>(n), 10000.0 * (n % 97) + i % 13});
    }
    fixture.insumos.push_back(std::move(ingredient));
  }
  travesa::legacy::CategoriaItem category;
  category.Codigo = 1;
  category.Nombre = "General";
  category.PriceNutrient = 1;
  category.DryMatterNutrient = 2;
  fixture.categorias.push_back(std::move(category));
  fixture.default_categoria = 1;
  return travesa::test::WriteYaq(fixture).bytes();
}

void BM_ImportYaq(benchmark::State& state) {
  const int ingredients = static_cast<int>(state.range(0));
  ScratchDir source_dir;
  const auto source = source_dir / "bench.YAQ";
  travesa::test::WriteFile(source, GeneratedYaq(ingredients));

  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir folder;
    travesa::targetdb::CreateTables(folder.path());
    travesa::targetdb::Importer importer;
    importer.Connection().Open(folder.path());
    state.ResumeTiming();

    travesa::targetdb::ImportReport report;
    try {
      report = importer.Import(travesa::legacy::ReadYaqFile(source), "14/12/2026");
      importer.Connection().Close();  // the rows reach the files here
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }

    state.PauseTiming();
    rows = 0;
    for (const auto& count : report.rows_written) rows += count.rows;
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["s_per_100k_rows"] =
      benchmark::Counter(static_cast<double>(rows) / 100000.0,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportYaq)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// Remembers the time of each size so the scaling can be printed at the end.
class ScalingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        seconds_[run.run_name.args] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintScaling() const {
    const auto small = seconds_.find("1000");
    const auto large = seconds_.find("10000");
    if (small == seconds_.end() || large == seconds_.end()) {
      std::printf("1,000 -> 10,000 ingredients: no figure, a size did not import\n");
      return;
    }
    const double ratio = large->second / small->second;
    std::printf("1,000 -> 10,000 ingredients: %.2fx the time for 10x the rows (limit 12x): %s\n", ratio,
                ratio <= 12.0 ? "ok" : "TOO SLOW");
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ScalingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintScaling();
  benchmark::Shutdown();
  return 0;
}
