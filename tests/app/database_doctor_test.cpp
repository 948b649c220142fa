// The doctor on damaged copies of one sound database: each kind of damage
// made from it, what check names, and what repair gives back.

#include "app/database_doctor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "archive/archive.h"
#include "paradox/paradox.h"
#include "sound_database.h"
#include "targetdb/schema.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"
#include "workspace/errors.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;
using test::AppendValRows;
using test::kRows;
using test::kRowsPerBlock;
using test::MakeSoundFolder;
using test::SetU16;

// The rows of Val.DB in the database file; every one must be a row the
// sound file held, nothing invented.
std::size_t GenuineValRows(const fs::path& file, const fs::path& folder) {
  // Unpacks first, since the tables are opened from the folder, then checks every table of the
  // schema before Val.DB is read.
  archive::DatabaseFile(file, {}).UnpackInto(folder);
  paradox::Database tables;
  tables.Open(folder, /*read_only=*/true);
  for (const auto& table : targetdb::QuorelTables()) paradox::CheckTable(tables, table.file_name);
  paradox::Table& val = tables.OpenTable(targetdb::kValFile);
  for (std::size_t i = 0; i < val.RecordCount(); ++i) {
    // The third column is a function of the first, so a row pieced together from wrong bytes
    // shows: first column 1 goes with 0.0, 874 with 436.5. std::get throws on a column of another
    // type, which fails the test too.
    const paradox::Row row = val.Record(i);
    const auto ins = std::get<std::int64_t>(row[0]);
    EXPECT_GE(ins, 1);
    EXPECT_LE(ins, static_cast<std::int64_t>(kRows) + 1);  // one more in IndexDisagreesWithTable
    EXPECT_EQ(std::get<double>(row[2]), static_cast<double>(ins - 1) / 2);
  }
  return val.RecordCount();
}

// One row of kCases. A case damages either the folder or the packed file, not both; the fields
// without a default have to be given, so folder cases spell out 1.0 to reach kind.
struct DamageCase {
  const char* name;
  // Damages the sound folder before it is packed (the archive's checksums
  // then hold), or the packed file itself.
  std::function<void(const fs::path& folder)> damage_folder;
  double cut_at = 1.0;        // fraction of the packed file kept
  const char* kind;           // a finding check must name
  bool lost;                  // whether repair loses anything
  std::size_t val_rows;       // Val.DB's rows after repair; 0: as many as were intact
  bool nothing_left = false;  // the cut took the first block: repair refuses
};

class DatabaseDoctorTest : public ::testing::TestWithParam<DamageCase> {};

// Damage, pack, cut, check, repair into B.QRW, then check and count the copy. The order matters: a
// fault put into the folder is packed as if it were good data, while a cut needs the packed bytes.
TEST_P(DatabaseDoctorTest, CheckNamesTheFaultAndRepairRecoversWhatWasIntact) {
  const DamageCase& c = GetParam();
  test::ScratchDir dir;
  MakeSoundFolder(dir / "tablas");
  // The cut cases pass nullptr, which makes an empty std::function; calling it would throw.
  if (c.damage_folder) c.damage_folder(dir / "tablas");
  archive::DatabaseFile::Pack(dir / "tablas", dir / "A.QRW", {});
  if (c.cut_at < 1.0) {
    const std::string bytes = test::ReadFile(dir / "A.QRW");
    // The product is truncated to whole bytes: 0.25 of 1001 bytes keeps 250.
    test::WriteFile(dir / "A.QRW", bytes.substr(0, static_cast<std::size_t>(bytes.size() * c.cut_at)));
  }
  // Taken after the damage, as the state that repair has to leave alone.
  const std::string before = test::ReadFile(dir / "A.QRW");

  const DoctorCheck check = CheckDatabaseFile(dir / "A.QRW", {});
  ASSERT_FALSE(check.Sound());
  // One fault may bring other findings with it, so the expected kind may stand anywhere in the
  // list.
  EXPECT_TRUE(std::any_of(check.findings.begin(), check.findings.end(), [&](const DoctorFinding& f) {
    return f.kind == c.kind;
  })) << check.findings.front().text;
  // Severities may repeat but never fall along the list, so the lowest number comes first.
  EXPECT_TRUE(
      std::is_sorted(check.findings.begin(), check.findings.end(),
                     [](const DoctorFinding& a, const DoctorFinding& b) { return a.severity < b.severity; }));

  if (c.nothing_left) {
    // A refused repair must not leave a partial B.QRW behind.
    EXPECT_THROW(RepairDatabaseFile(dir / "A.QRW", dir / "B.QRW", {}, {}), archive::Error);
    EXPECT_FALSE(fs::exists(dir / "B.QRW"));
    return;
  }
  const DoctorRepair repair = RepairDatabaseFile(dir / "A.QRW", dir / "B.QRW", {}, {});
  EXPECT_EQ(repair.lost, c.lost);
  EXPECT_EQ(test::ReadFile(dir / "A.QRW"), before);  // the file is never touched
  // The copy must be sound even when rows were lost on the way.
  EXPECT_TRUE(CheckDatabaseFile(dir / "B.QRW", {}).Sound());
  const std::size_t rows = GenuineValRows(dir / "B.QRW", dir / "reparada");
  // A cut case asks for no exact count, only that there are no more rows than the sound file had;
  // GenuineValRows has already judged each row.
  if (c.val_rows > 0)
    EXPECT_EQ(rows, c.val_rows);
  else
    EXPECT_LE(rows, kRows);
}

using test::kThirdBlockAt;

// The first two cases write into the same block: at its offset 4 the block's rows are lost, at its
// offset 0 all rows are still recovered.
const DamageCase kCases[] = {
    {"ByteChangedInTableBlock",
     [](const fs::path& f) { SetU16(f / targetdb::kValFile, kThirdBlockAt + 4, 0x7FFF); }, 1.0,
     "records-lost", true, kRows - kRowsPerBlock},
    {"BlockChainBroken", [](const fs::path& f) { SetU16(f / targetdb::kValFile, kThirdBlockAt, 0xFFF0); },
     1.0, "table-damaged", false, kRows},
    {"MissingPrimaryIndex", [](const fs::path& f) { fs::remove(f / "Val.PX"); }, 1.0, "table-note", false,
     kRows},
    {"IndexDisagreesWithTable",
     [](const fs::path& f) {
       // The index is saved before the append and put back after it, so the table holds one row
       // its index was written without. The range ends before kRows + 1, so exactly one row is
       // added.
       const std::string old_index = test::ReadFile(f / "Val.PX");
       AppendValRows(f, kRows, kRows + 1);
       test::WriteFile(f / "Val.PX", old_index);
     },
     1.0, "table-damaged", false, kRows + 1},
    {"SecondaryIndexStale",
     [](const fs::path& f) {
       // Same trick on a secondary index, which counts only as a note.
       const std::string old_index = test::ReadFile(f / "Val.X02");
       AppendValRows(f, kRows, kRows + 1);
       test::WriteFile(f / "Val.X02", old_index);
     },
     1.0, "table-note", false, kRows + 1},
    {"SecondaryIndexMissing",
     [](const fs::path& f) {
       fs::remove(f / "Val.X02");
       fs::remove(f / "Val.Y02");
     },
     1.0, "index-missing", false, kRows},
    {"MissingTable",
     [](const fs::path& f) {
       // Repair reports a loss because of Ins, yet Val.DB is untouched and keeps all its rows.
       for (const char* name : {"Ins.DB", "Ins.PX", "Ins.X02", "Ins.Y02"}) fs::remove(f / name);
     },
     1.0, "table-missing", true, kRows},
    {"DescriptorWithoutVersion",
     [](const fs::path& f) {
       // Erases from "Ver=" through its newline: found at 10 with the newline at 18, that is 18 +
       // 1 - 10 = 9 characters. Were "Ver=" absent, erase would throw and the case would fail.
       std::string def = test::ReadFile(f / "DB.def");
       const std::size_t at = def.find("Ver=");
       def.erase(at, def.find('\n', at) + 1 - at);
       test::WriteFile(f / "DB.def", def);
     },
     1.0, "descriptor-no-version", false, kRows},
    {"CutInTheFirstBlock", nullptr, 0.25, "cut", true, 0, true},
    {"CutNearTheEnd", nullptr, 0.9, "cut", true, 0},
};

// Case names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Damage, DatabaseDoctorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(DatabaseDoctor, SoundFileHasNoFindingAndRepairLosesNothing) {
  test::ScratchDir dir;
  MakeSoundFolder(dir / "tablas");
  archive::DatabaseFile::Pack(dir / "tablas", dir / "A.QRW", {});
  EXPECT_TRUE(CheckDatabaseFile(dir / "A.QRW", {}).Sound());
  EXPECT_FALSE(RepairDatabaseFile(dir / "A.QRW", dir / "B.QRW", {}, {}).lost);
  EXPECT_EQ(GenuineValRows(dir / "B.QRW", dir / "reparada"), kRows);
  // Never over an existing file.
  const std::string written = test::ReadFile(dir / "B.QRW");
  // B.QRW exists from the repair above, so this second one must throw and leave its bytes as they
  // were.
  EXPECT_THROW(RepairDatabaseFile(dir / "A.QRW", dir / "B.QRW", {}, {}), workspace::Error);
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "B.QRW"), written));
}

}  // namespace
}  // namespace travesa::app
