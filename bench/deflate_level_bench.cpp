// Deflates the files of the folders given (a database's tables, say) one
// after the other, as the inner archive holds them, in the archive's
// 100000-byte blocks with zlib's level 6 and with each
// libdeflate level, on one core, and prints each level's total size and
// time against zlib's: the figures the archive's level was chosen by. The
// same bytes' CRC-32 by the archive's own code and by libdeflate's follow.
//   deflate_level_bench FOLDER...

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/crc32.h"
#include "base/whole_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlock = 100000;
constexpr int kRuns = 3;

// The best of kRuns timings of `deflate_all`, which returns the bytes it wrote.
template <typename F>
std::pair<std::size_t, double> Best(F&& deflate_all) {
  double best = 1e9;
  std::size_t size = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    size = deflate_all();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return {size, best};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::string stream;
  for (const fs::path& file : files) stream += travesa::base::ReadWholeFile(file).value_or("");
  const std::size_t total = stream.size();
  std::vector<std::string> blocks;
  for (std::size_t at = 0; at < stream.size(); at += kBlock) blocks.push_back(stream.substr(at, kBlock));
  std::vector<unsigned char> out(compressBound(kBlock));
  // A block that does not shrink is stored, as the archive does.
  const auto [zlib_size, zlib_time] = Best([&] {
    std::size_t size = 0;
    for (const std::string& block : blocks) {
      uLongf n = static_cast<uLongf>(out.size());
      compress2(out.data(), &n, reinterpret_cast<const Bytef*>(block.data()), block.size(), 6);
      size += std::min<std::size_t>(n, block.size());
    }
    return size;
  });
  std::printf("%zu blocks, %.1f MB\n", blocks.size(), total / 1048576.0);
  std::printf("zlib 6       %10zu bytes  %.3f s\n", zlib_size, zlib_time);
  for (int level = 1; level <= 12; ++level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    const auto [size, time] = Best([&] {
      std::size_t sum = 0;
      for (const std::string& block : blocks) {
        const std::size_t n =
            libdeflate_zlib_compress(compressor, block.data(), block.size(), out.data(), block.size());
        sum += n == 0 ? block.size() : n;
      }
      return sum;
    });
    libdeflate_free_compressor(compressor);
    std::printf("libdeflate %2d %10zu bytes (%+.1f%%)  %.3f s (%.2f of zlib)\n", level, size,
                100.0 * (static_cast<double>(size) / static_cast<double>(zlib_size) - 1), time,
                time / zlib_time);
  }
  std::uint32_t ours = 0, theirs = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
  const double ours_time = Best([&] {
                             ours = travesa::archive::Crc32(0, bytes, stream.size());
                             return std::size_t{0};
                           }).second;
  const double theirs_time = Best([&] {
                               theirs = libdeflate_crc32(0, bytes, stream.size());
                               return std::size_t{0};
                             }).second;
  std::printf("crc32: ours %.4f s, libdeflate %.4f s (%s)\n", ours_time, theirs_time,
              ours == theirs ? "same value" : "DIFFERENT");
  return ours == theirs ? 0 : 1;
}
