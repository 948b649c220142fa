#pragma once
// The engine-made sample tables some tests read. They live beside the
// project, not in it; the build names their folders (TRAVESA_SAMPLES_DIR,
// and TRAVESA_MORE_SAMPLES_DIR for the tests that walk every table), and a
// clone of the project alone skips the tests that need them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace travesa::test {

inline const std::filesystem::path& SamplesFolder() {
  static const std::filesystem::path folder = TRAVESA_SAMPLES_DIR;
  return folder;
}

// Further engine-made tables, from other projects than the first folder's.
inline const std::filesystem::path& MoreSamplesFolder() {
  static const std::filesystem::path folder = TRAVESA_MORE_SAMPLES_DIR;
  return folder;
}

inline bool FolderPresent(const std::filesystem::path& folder) {
  std::error_code ignored;
  return std::filesystem::is_directory(folder, ignored);
}

inline bool SamplesPresent() { return FolderPresent(SamplesFolder()); }

// A sample by its path inside the folder, e.g. "level7/DECIMAL.VAL".
inline std::filesystem::path Sample(const std::string& relative) { return SamplesFolder() / relative; }

// The fixture of every test that reads samples: without the folder the test
// is skipped, saying where the samples were looked for.
class SampleTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SamplesPresent())
      GTEST_SKIP() << "No engine-made sample tables at " << SamplesFolder()
                   << " (they are kept beside the project, not in it).";
  }
};

}  // namespace travesa::test
