// Appends 200,000 rows shaped like "Nut.DB" (an autoincrement key, a name,
// a unit, three integers) and flushes the table, once without secondary
// indexes and once with the two of "Nut.DB" ("Nombre", an Alpha index in
// the ANSIINTL order, and "Orden"). Prints the time per row of both and
// their ratio. Goal: the indexes cost at most 1.5x the time without them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "paradox/paradox.h"
#include "testing/scratch_dir.h"

namespace {

using travesa::paradox::FieldType;
using travesa::paradox::IndexDef;
using travesa::paradox::Row;

constexpr std::size_t kRows = 200'000;

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    // Names with accents and mixed case, as nutrient lists have them.
    const char* words[] = {"Prote\xEDna",
                           "prote\xEDna",
                           "Energ\xED"
                           "a",
                           "F\xF3sforo",
                           "Calcio",
                           "calcio",
                           "Fibra",
                           "Materia",
                           "Seca",
                           "Lisina",
                           "Metionina",
                           "Sodio"};
    std::mt19937 random(2024);
    std::vector<Row> r;
    r.reserve(kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
      std::string name = std::string(words[random() % 12]) + " " + words[random() % 12] + " " +
                         std::to_string(random() % 1000);
      r.push_back(Row{{},
                      name.substr(0, 25),
                      std::string("g/kg"),
                      std::int64_t{1},
                      std::int64_t(random() % 3),
                      std::int64_t(random() % 100000)});
    }
    return r;
  }();
  return rows;
}

// Without and with the secondary indexes: wall-clock time (which includes
// syncing every file to disk) and processor time.
double wall_ns_per_row[2] = {0, 0};
double cpu_ns_per_row[2] = {0, 0};

void AppendAndFlush(benchmark::State& state, bool with_indexes) {
  const auto& rows = Rows();
  std::vector<IndexDef> indexes = {{"", {"Codigo"}, true, true}};
  if (with_indexes) {
    indexes.push_back({"Nombre", {"Nombre"}});
    indexes.push_back({"Orden", {"Orden"}});
  }
  for (auto _ : state) {
    state.PauseTiming();
    travesa::test::ScratchDir dir;
    travesa::paradox::Database db;
    db.Open(dir.path());
    db.CreateTable("Nut.DB",
                   {{"Codigo", FieldType::AutoInc},
                    {"Nombre", FieldType::String, 25},
                    {"Unidad", FieldType::String, 12},
                    {"ItId", FieldType::Integer},
                    {"Tipo", FieldType::Integer},
                    {"Orden", FieldType::Integer}},
                   indexes);
    travesa::paradox::Table& nut = db.OpenTable("Nut");
    state.ResumeTiming();

    for (const auto& row : rows) nut.Append(row);
    nut.Flush();

    state.PauseTiming();
    db.Close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}

void BM_WithoutSecondaryIndexes(benchmark::State& state) { AppendAndFlush(state, false); }
void BM_WithTwoSecondaryIndexes(benchmark::State& state) { AppendAndFlush(state, true); }

BENCHMARK(BM_WithoutSecondaryIndexes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WithTwoSecondaryIndexes)->Unit(benchmark::kMillisecond)->Iterations(3);

class RowTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const bool with = run.benchmark_name().find("WithTwo") != std::string::npos;
      wall_ns_per_row[with ? 1 : 0] = run.GetAdjustedRealTime() * 1e6 / kRows;  // reported in milliseconds
      cpu_ns_per_row[with ? 1 : 0] = run.GetAdjustedCPUTime() * 1e6 / kRows;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RowTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (wall_ns_per_row[0] > 0 && wall_ns_per_row[1] > 0) {
    std::printf("200,000 rows appended and flushed, ns per row (wall / processor):\n");
    std::printf("without secondary indexes:  %.1f / %.1f\n", wall_ns_per_row[0], cpu_ns_per_row[0]);
    std::printf("with \"Nombre\" and \"Orden\": %.1f / %.1f\n", wall_ns_per_row[1], cpu_ns_per_row[1]);
    std::printf("ratio:                      %.2fx / %.2fx (goal: at most 1.5x)\n",
                wall_ns_per_row[1] / wall_ns_per_row[0], cpu_ns_per_row[1] / cpu_ns_per_row[0]);
  }
  benchmark::Shutdown();
  return 0;
}
