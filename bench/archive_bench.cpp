// Packs and unpacks a folder of table-like data (compressible rows with
// random blocks mixed in; 256 MB, or the megabytes given as the argument) as
// a database file on TRAVESA_ARCHIVE_THREADS threads (one per core when
// unset), and in each of the same runs passes the same bytes through a bare
// compress2 / uncompress loop in 100000-byte blocks on one core: the floor of a sequential writer. Prints
// both times, their ratio against the goals for two cores, and the peak
// memory growth of the archive work, which must not follow the size of the
// files.

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/block_pipeline.h"
#include "base/environment.h"
#include "base/whole_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileCount = 16;
constexpr std::size_t kDefaultMegabytes = 256;
constexpr std::size_t kChunk = 100000;
constexpr int kRuns = 3;

// Rows of a nutrient table: codes, names and numbers, every fourth chunk random.
std::string MakeChunk(std::mt19937& random, std::size_t index) {
  std::string chunk;
  chunk.reserve(kChunk + 128);
  if (index % 4 == 3) {
    while (chunk.size() < kChunk) chunk += static_cast<char>(random() & 0xFF);
  } else {
    char row[96];
    while (chunk.size() < kChunk) {
      const unsigned code = random() % 5000;
      std::snprintf(row, sizeof row, "%05u Ingrediente %-20u %10.4f %10.4f %8u|", code, code * 7 % 997,
                    (random() % 100000) / 100.0, (random() % 1000) / 10.0,
                    static_cast<unsigned>(random() % 100));
      chunk += row;
    }
  }
  chunk.resize(kChunk);
  return chunk;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Wall-clock and processor seconds of one action. On a shared machine the
// processor time is the steadier figure; both are printed.
struct Timing {
  double wall = 0, cpu = 0;
  Timing operator+(const Timing& other) const { return {wall + other.wall, cpu + other.cpu}; }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The wall-clock and processor time since construction.
class Stopwatch {
 public:
  Timing Elapsed() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(),
            CpuSeconds() - cpu_start_};
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double cpu_start_ = CpuSeconds();
};

template <typename F>
Timing Measure(F&& action) {
  const Stopwatch stopwatch;
  action();
  return stopwatch.Elapsed();
}

Timing Best(const Timing& a, const Timing& b) { return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)}; }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : kDefaultMegabytes;
  if (megabytes < kFileCount) {
    std::fprintf(stderr, "usage: %s [megabytes, at least %zu]\n", argv[0], kFileCount);
    return 2;
  }
  const std::size_t file_size = megabytes * 1024 * 1024 / kFileCount;
  const fs::path root = fs::temp_directory_path() / ("archive-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "tables");
  std::mt19937 random(42);
  for (std::size_t f = 0; f < kFileCount; ++f) {
    std::ofstream out(root / "tables" / ("table" + std::to_string(f) + ".db"), std::ios::binary);
    for (std::size_t written = 0, i = 0; written < file_size; ++i) {
      std::string chunk = MakeChunk(random, i + f);
      chunk.resize(std::min(chunk.size(), file_size - written));
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      written += chunk.size();
    }
  }
  // The floor: the same bytes through zlib alone, block by block, in memory.
  // Its buffers are filled before the archive's memory is measured.
  std::vector<std::string> blocks;
  std::size_t total = 0;
  for (std::size_t f = 0; f < kFileCount; ++f) {
    const std::string bytes =
        travesa::base::ReadWholeFile(root / "tables" / ("table" + std::to_string(f) + ".db")).value_or("");
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) blocks.push_back(bytes.substr(at, kChunk));
    total += bytes.size();
  }
  std::vector<std::string> compressed(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i)
    compressed[i].resize(compressBound(static_cast<uLong>(blocks[i].size())));
  std::string inflated(kChunk, '\0');
  const long rss_before = PeakRssKb();

  const std::string file = (root / "bench.qrw").string();
  // Without a handler a failed file ends the benchmark with its error.
  travesa::archive::RunCallbacks no_callbacks;
  no_callbacks.threads =
      travesa::archive::ThreadsFromSetting(travesa::base::GetEnvironment(travesa::archive::kThreadsVariable));
  // Best of three runs, each timing the archive and the floor one after the
  // other: the machine is shared, so single runs are noisy.
  constexpr Timing kNone{1e9, 1e9};
  Timing pack = kNone, unpack_uncompress = kNone, unpack_extract = kNone;
  Timing floor_compress = kNone, floor_uncompress = kNone;
  for (int run = 0; run < kRuns; ++run) {
    fs::remove(file);
    // The inner archive is compressed as it is made: one step.
    pack = Best(pack,
                Measure([&] { travesa::archive::DatabaseFile::Pack(root / "tables", file, no_callbacks); }));

    std::optional<travesa::archive::DatabaseFile> unpacker;
    unpack_uncompress = Best(unpack_uncompress, Measure([&] { unpacker.emplace(file, no_callbacks); }));
    unpack_extract = Best(unpack_extract, Measure([&] {
                            unpacker->UnpackInto(root / "out");
                            unpacker.reset();
                          }));

    floor_compress = Best(floor_compress, Measure([&] {
                            for (std::size_t i = 0; i < blocks.size(); ++i) {
                              uLongf size = compressBound(static_cast<uLong>(blocks[i].size()));
                              compressed[i].resize(size);
                              compress2(reinterpret_cast<Bytef*>(compressed[i].data()), &size,
                                        reinterpret_cast<const Bytef*>(blocks[i].data()),
                                        static_cast<uLong>(blocks[i].size()), Z_DEFAULT_COMPRESSION);
                              compressed[i].resize(size);
                            }
                          }));
    floor_uncompress =
        Best(floor_uncompress, Measure([&] {
               for (const std::string& block : compressed) {
                 uLongf size = kChunk;
                 uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                            reinterpret_cast<const Bytef*>(block.data()), static_cast<uLong>(block.size()));
               }
             }));
  }
  const long rss_archive = PeakRssKb();

  bool same = true;
  for (std::size_t f = 0; f < kFileCount; ++f) {
    const std::string name = "table" + std::to_string(f) + ".db";
    same = same && travesa::base::ReadWholeFile(root / "tables" / name) ==
                       travesa::base::ReadWholeFile(root / "out" / name);
  }
  const auto packed_size = static_cast<double>(fs::file_size(file));
  std::printf("data: %zu files, %.1f MB; database file %.1f MB (%.1f%%)\n", kFileCount, total / 1048576.0,
              packed_size / 1048576.0, 100.0 * packed_size / static_cast<double>(total));
  std::printf("threads: %u (TRAVESA_ARCHIVE_THREADS, else one per core)\n",
              travesa::archive::ArchiveThreads(no_callbacks.threads));
  // The goals hold for the wall-clock time on two cores; the processor time
  // shows what the threads cost beyond the bare loop.
  const auto report = [](const char* name, const Timing& archive, const char* floor_name, const Timing& floor,
                         double goal, const char* detail) {
    std::printf("%-6s wall %.3f s%s, %s %.3f s: ratio %.2f (goal <= %.2f)\n", name, archive.wall, detail,
                floor_name, floor.wall, archive.wall / floor.wall, goal);
    std::printf("%-6s cpu  %.3f s, %s %.3f s: ratio %.2f\n", name, archive.cpu, floor_name, floor.cpu,
                archive.cpu / floor.cpu);
  };
  report("pack", pack, "bare compress2", floor_compress, 0.6, "");
  char unpack_detail[64];
  std::snprintf(unpack_detail, sizeof unpack_detail, " (open %.3f + extract %.3f)", unpack_uncompress.wall,
                unpack_extract.wall);
  report("unpack", unpack_uncompress + unpack_extract, "bare uncompress", floor_uncompress, 1.0,
         unpack_detail);
  std::printf("peak memory growth while packing and unpacking: %.1f MB (goal < 16 MB at 256 MB)\n",
              (rss_archive - rss_before) / 1024.0);
  std::printf("round trip: %s\n", same ? "identical" : "DIFFERENT");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return same ? 0 : 1;
}
