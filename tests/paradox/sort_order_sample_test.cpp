// Every text index of the engine-made samples, and every keyed table with a
// text key (its records are in key order), lists its keys as our sort
// orders order them: each record after the one before, field by field, and
// the sort order decides every such pair, the derived ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "engine_sample_list.h"
#include "paradox/collation.h"
#include "paradox/paradox_file.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

// A file by its path below the folder that holds the sample folders:
// "paradox-samples/db/AREACODES.XG0".
struct TextIndex {
  std::string relative;
  fs::path Path() const { return test::SamplesFolder().parent_path() / relative; }
};
void PrintTo(const TextIndex& index, std::ostream* out) { *out << index.relative; }

bool IsTextIndex(const format::ParsedFile& file) {
  const bool table = file.type == format::FileType::kKeyedTable;
  const bool index = file.type == format::FileType::kSecondary || file.type == format::FileType::kSecondaryG;
  if ((!table && !index) || file.record_count < 2) return false;
  for (std::size_t f = 0; f < file.key_field_count; ++f)
    if (file.fields[f].type == format::StoredType::kAlpha) return true;
  return false;
}

// The text indexes (of two keys or more) of both sample folders, which
// our reader reads (the password-protected tables it refuses).
std::vector<TextIndex> TextIndexes() {
  std::vector<TextIndex> found;
  if (!test::SamplesPresent()) return found;
  const fs::path root = test::SamplesFolder().parent_path();
  for (const fs::path& folder : {test::SamplesFolder(), root / "paradox-samples-more"}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& f : fs::recursive_directory_iterator(folder)) {
      const std::string ext = base::AsciiLowered(f.path().extension().string());
      if (!f.is_regular_file() || !(ext == ".db" || (ext.size() >= 3 && ext[1] == 'x'))) continue;
      try {
        if (IsTextIndex(format::ReadParadoxFile(test::ReadFile(f.path()), f.path().filename().string())))
          found.push_back({fs::relative(f.path(), root).generic_string()});
      } catch (const std::exception&) {
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const TextIndex& a, const TextIndex& b) { return a.relative < b.relative; });
  return found;
}

std::string TextIndexName(const ::testing::TestParamInfo<TextIndex>& info) {
  std::string name = info.param.relative;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

std::string_view Text(std::string_view field) {
  return field.substr(0, std::min(field.find('\0'), field.size()));
}

class SampleTextIndex : public test::SampleTablesTest, public ::testing::WithParamInterface<TextIndex> {};

TEST_P(SampleTextIndex, IsInTheOrderOfItsSortOrder) {
  const auto file = format::ReadParadoxFile(test::ReadFile(GetParam().Path()), GetParam().relative);
  const Collation collation = CollationOf(file.sort_order_name, file.sort_order);
  ASSERT_NE(collation, Collation::kUnsupported) << "sort order " << file.sort_order_name;
  const bool index = file.type != format::FileType::kKeyedTable;
  // A case-insensitive index stores its own fields upper-cased, not the
  // primary key that follows them (its fields are those of the .PX).
  std::size_t case_insensitive_fields = 0;
  if (index && (file.index_flags & 0x01) != 0) {
    const auto primary = test::FamilyFile(GetParam().Path(), "PX");
    ASSERT_TRUE(primary) << "the table's primary index";
    case_insensitive_fields =
        file.key_field_count - format::ReadParadoxFile(test::ReadFile(*primary), "primary").fields.size();
  }
  std::vector<std::size_t> offsets{0};
  for (const auto& f : file.fields) offsets.push_back(offsets.back() + format::StoredWidth(f));
  auto field = [&](std::size_t record, std::size_t f) {
    return std::string_view(file.records)
        .substr(record * file.record_size + offsets[f], offsets[f + 1] - offsets[f]);
  };
  for (std::size_t r = 1; r < file.record_count; ++r) {
    int order = 0;
    for (std::size_t f = 0; f < file.key_field_count && order == 0; ++f) {
      const bool descending =
          index && f < file.field_numbers.size() && (file.field_numbers[f] & format::kDescendingField) != 0;
      if (file.fields[f].type == format::StoredType::kAlpha) {
        const auto c = CompareIfDecided(collation, Text(field(r - 1, f)), Text(field(r, f)),
                                        f < case_insensitive_fields);
        ASSERT_TRUE(c.has_value()) << "record " << r << ": '" << Text(field(r - 1, f)) << "' against '"
                                   << Text(field(r, f)) << "' is not decided by " << file.sort_order_name;
        order = *c;
      } else {
        order = field(r - 1, f).compare(field(r, f));
      }
      if (descending) order = -order;
    }
    EXPECT_LT(order, 0) << "record " << r << " does not sort after the one before";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTextIndex, SampleTextIndex, ::testing::ValuesIn(TextIndexes()), TextIndexName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SampleTextIndex);

}  // namespace
}  // namespace travesa::paradox
