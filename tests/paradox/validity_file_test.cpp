#include "paradox/validity_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sample_tables.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox::format {
namespace {

using test::Sample;

class ValidityFileSamples : public test::SampleTablesTest {};

TEST_F(ValidityFileSamples, ReadsTheRequiredFlagsOfEngineMadeFiles) {
  const struct {
    const char* sample;
    std::vector<bool> required;
  } cases[] = {
      {"level7/DECIMAL.VAL", {true, false, false, false}},
      {"joins/C.VAL", {true, true, false}},                 // two checks and referential integrity
      {"joins/multiple.val", {false, true, false, false}},  // and a picture
      {"level7/logical.val", {true}},                       // and a default value
  };
  for (const auto& c : cases) {
    const ValidityFile file = DecodeValidityFile(test::ReadFile(Sample(c.sample)), c.sample);
    EXPECT_EQ(file.required, c.required) << c.sample;
    EXPECT_EQ(file.fields.size(), c.required.size()) << c.sample;
  }
}

TEST_F(ValidityFileSamples, MatchesItsTableAndWritesTheEngineLayout) {
  const std::string sample = test::ReadFile(Sample("level7/DECIMAL.VAL"));
  const ValidityFile file = DecodeValidityFile(sample, "DECIMAL");
  const ParsedFile table = ReadParadoxFile(test::ReadFile(Sample("level7/DECIMAL.DB")), "DECIMAL");
  EXPECT_EQ(file.change_count, table.counters.change_count2);
  EXPECT_EQ(file.update_time, table.update_time);
  EXPECT_EQ(file.file_version, table.file_version);
  EXPECT_EQ(file.key_field_count, table.key_field_count);
  EXPECT_EQ(file.fields, table.fields);
  EXPECT_EQ(file.table_name, "C:\\temp\\a\\resttemp.DB");
  // A required-only level-7 file is exactly what we write for the same table.
  EXPECT_TRUE(test::SameBytes(EncodeValidityFile(file), sample));
}

// The validity file of a four-field table keyed on its first two, with no
// field required yet.
ValidityFile RciFile() {
  ValidityFile file;
  file.change_count = 3;
  file.update_time = 0x5F000000;
  file.table_name = "RCI.db";
  file.fields = {{"LR", StoredType::kLong, 4},
                 {"Ins", StoredType::kLong, 4},
                 {"Min", StoredType::kNumber, 8},
                 {"TCO", StoredType::kLogical, 1}};
  file.key_field_count = 2;
  file.required.assign(file.fields.size(), false);
  return file;
}

TEST(ValidityFile, RoundTripsEveryRequiredPattern) {
  ValidityFile file = RciFile();
  for (unsigned pattern = 1; pattern < 16; ++pattern) {
    file.required = {(pattern & 1) != 0, (pattern & 2) != 0, (pattern & 4) != 0, (pattern & 8) != 0};
    EXPECT_EQ(DecodeValidityFile(EncodeValidityFile(file), "RCI.db"), file) << pattern;
  }
}

// Some engine-made files hold data after their last check (a lookup's
// name area longer than the table-name length); it stays with that check,
// whichever fields are also required.
TEST(ValidityFile, DataAfterTheLastCheckStaysWithItBesideRequiredFields) {
  ValidityFile file = RciFile();
  std::string minimum_check(28, '\0');
  minimum_check[0] = 2;
  minimum_check[4 + 4 * 2] = 1;  // the minimum slot is in use
  minimum_check += std::string(8, '\x11') + "resto";
  file.checks = {{2, minimum_check}};
  for (const std::vector<bool>& required :
       {std::vector<bool>{true, false, false, false}, std::vector<bool>{false, false, false, true},
        std::vector<bool>{true, false, true, true}}) {
    file.required = required;
    file.checks[0].bytes[2] = required[2] ? 1 : 0;
    EXPECT_EQ(DecodeValidityFile(EncodeValidityFile(file), "RCI.db"), file);
  }
}

TEST_F(ValidityFileSamples, RefusesDamagedFiles) {
  const std::string sample = test::ReadFile(Sample("level7/DECIMAL.VAL"));
  for (std::size_t length = 0; length < sample.size(); ++length)
    EXPECT_THROW(DecodeValidityFile(sample.substr(0, length), "DECIMAL"), DamagedFile) << length;

  std::string wrong_field = sample;
  wrong_field[0x35] = 9;  // the check names field 10 of 4
  EXPECT_THROW(DecodeValidityFile(wrong_field, "DECIMAL"), DamagedFile);
  std::string wrong_footer = sample;
  wrong_footer[0x09] = '\x7F';
  EXPECT_THROW(DecodeValidityFile(wrong_footer, "DECIMAL"), DamagedFile);
}

}  // namespace
}  // namespace travesa::paradox::format
