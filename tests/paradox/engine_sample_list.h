#pragma once
// The engine-made sample tables as test parameters: each .db of the sample
// folders, its family files, readable test names, and readable values in
// failure messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "paradox/paradox.h"
#include "sample_tables.h"

namespace travesa::paradox {
// Readable values in failure messages.
inline void PrintTo(const Decimal& v, std::ostream* out) { *out << "Decimal " << v.text; }
inline void PrintTo(const Blob& v, std::ostream* out) { *out << "Blob of " << v.bytes.size() << " bytes"; }
inline void PrintTo(const TimeOfDay& v, std::ostream* out) { *out << "Time " << v.milliseconds << " ms"; }
}  // namespace travesa::paradox

namespace travesa::test {

namespace fs = std::filesystem;

// A sample table by its path inside its sample folder, which is also how
// the tests print it: "encrypt/encrypted35.db".
struct SampleTable {
  fs::path folder;
  std::string relative;
  fs::path Path() const { return folder / relative; }
};
inline void PrintTo(const SampleTable& table, std::ostream* out) { *out << table.relative; }

// Every .db of both sample folders, in name order; none without the
// first folder.
inline std::vector<SampleTable> SampleTables() {
  std::vector<SampleTable> tables;
  if (!SamplesPresent()) return tables;
  for (const fs::path& folder : {SamplesFolder(), MoreSamplesFolder()}) {
    if (!FolderPresent(folder)) continue;
    for (const auto& dir : fs::directory_iterator(folder)) {
      if (!dir.is_directory()) continue;
      for (const auto& f : fs::directory_iterator(dir.path())) {
        if (base::AsciiLowered(f.path().extension().string()) == ".db")
          tables.push_back({folder, fs::relative(f.path(), folder).generic_string()});
      }
    }
  }
  std::sort(tables.begin(), tables.end(),
            [](const SampleTable& a, const SampleTable& b) { return a.relative < b.relative; });
  return tables;
}

// The family file beside `db` with extension `ext` ("PX", "MB"), in
// whatever case it was saved.
inline std::optional<fs::path> FamilyFile(const fs::path& db, const std::string& ext) {
  for (const auto& f : fs::directory_iterator(db.parent_path())) {
    if (base::AsciiLowered(f.path().stem().string()) == base::AsciiLowered(db.stem().string()) &&
        base::AsciiLowered(f.path().extension().string()) == "." + base::AsciiLowered(ext))
      return f.path();
  }
  return std::nullopt;
}

// "encrypt/encrypted35.db" -> "encrypt_encrypted35_db".
inline std::string SampleTestName(const ::testing::TestParamInfo<SampleTable>& info) {
  std::string name = info.param.relative;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// pxlib's blob-file reader fails on some engine-made .MB files (it
// overruns its own stack on db/CUSTOMER.MB); blobs are checked against the
// .MB itself instead.
}  // namespace travesa::test
