// The update job on a database whose tables bear what the engine leaves in
// files it restructured and edited over years: index headers naming the
// engine's temporary table, a validity file with a default and a minimum
// besides its required flags, family counters that disagree. The job ends
// well and loses nothing: rows, the planted checks on their field, and the
// changes of the update.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/database_view.h"
#include "app/job_driver.h"
#include "app/messages.h"
#include "paradox/field_codec.h"
#include "paradox/paradox.h"
#include "paradox/validity_file.h"
#include "scripted_job_ui.h"
#include "targetdb/create_db.h"
#include "targetdb/upgrade_steps.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"
#include "workspace/packing.h"
#include "workspace/workspace.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;
using paradox::FieldDef;
using paradox::FieldType;
using paradox::format::StoredType;
using test::ReadFile;
using test::ScratchDir;
using test::ScriptedJobUi;
using test::WriteFile;

// Replaces the table name an index file's header stores with the name the
// engine leaves after a restructure.
void NameTheTemporaryTable(const fs::path& file, const std::string& stored, const std::string& engine_name) {
  std::string bytes = ReadFile(file);
  const std::size_t at = bytes.find(stored + '\0');
  ASSERT_NE(at, std::string::npos) << file;
  ASSERT_LT(at, 0x800u);
  std::memcpy(bytes.data() + at, engine_name.c_str(), engine_name.size() + 1);
  WriteFile(file, bytes);
}

// A check entry as the engine writes one: the field, the required byte,
// a minimum and a default (run-time pointers in their slots, the values
// after the entry).
std::string MinimumAndDefaultCheck(std::size_t field, double minimum, double fallback) {
  std::string entry(28, '\0');
  entry[0] = static_cast<char>(field);
  const std::uint8_t pointer[4] = {0x5C, 0x90, 0x66, 0x83};
  std::memcpy(entry.data() + 4 + 4 * 2, pointer, 4);  // minimum
  std::memcpy(entry.data() + 4 + 4 * 4, pointer, 4);  // default
  const paradox::format::StoredField number{"", StoredType::kNumber, 8};
  std::string values(16, '\0');
  paradox::EncodeValue(minimum, number, reinterpret_cast<std::uint8_t*>(values.data()), "RIn");
  paradox::EncodeValue(fallback, number, reinterpret_cast<std::uint8_t*>(values.data() + 8), "RIn");
  return entry + values;
}

class EngineMadeUpdate : public ::testing::Test {
 protected:
  // A database of layout 1030.01 with RIn as it was before "Resul", one
  // row in it and in LR, and the engine's quirks planted.
  void WriteEngineMadeDatabase(const fs::path& db_file) {
    ScratchDir folder;
    targetdb::CreateTables(folder.path());
    {
      paradox::Database db;
      db.Open(folder.path());
      db.CreateTable("RIn.DB",
                     {{"LR", FieldType::Integer, 0, true},
                      {"CNI", FieldType::Integer, 0, true},
                      {"Min", FieldType::Float},
                      {"Max", FieldType::Float}},
                     {{"", {"LR", "CNI"}, true, true}});
      db.OpenTable("RIn").Append({std::int64_t{7}, std::int64_t{3}, 0.5, 2.5});
      paradox::Table& lr = db.OpenTable("LR");
      row_of_lr_ = lr.AppendAndRead(paradox::Row(lr.Fields().size()));
      row_of_lr_[static_cast<std::size_t>(lr.FieldIndex("Nombre"))] = std::string("Ma\xEDz");
      lr.Post(0, row_of_lr_);
      db.Close();
    }
    NameTheTemporaryTable(folder / "LR.X02", "LR.X02", "resttemp.X02");
    NameTheTemporaryTable(folder / "LR.XG0", "LR.XG0", "resttemp.XG0");
    // Counters of a family the engine edited: the .PX and .X link values
    // one behind the table's.
    for (const char* file : {"LR.PX", "LR.X02"}) {
      std::string bytes = ReadFile(folder / file);
      bytes[0x2C] = static_cast<char>(bytes[0x2C] - 1);
      bytes[0x2F] = static_cast<char>(bytes[0x2F] - 1);
      WriteFile(folder / file, bytes);
    }
    auto val = paradox::format::DecodeValidityFile(ReadFile(folder / "RIn.VAL"), "RIn.DB");
    val.checks.push_back({2, MinimumAndDefaultCheck(2, 0.0, 1.0)});
    WriteFile(folder / "RIn.VAL", paradox::format::EncodeValidityFile(val));
    planted_check_ = val.checks.back().bytes;

    workspace::WriteNewDescriptor(folder.path(), db_file, {}, locale_);
    auto info = workspace::ReadDescriptorFile(folder.path(), locale_);
    info.Ver = targetdb::kVer1030_01;
    workspace::WriteDescriptor(folder.path(), info, {}, locale_);
    workspace::PackDatabaseFolder(folder.path(), db_file, {});
  }

  const platform::UserLocale locale_;
  ScratchDir home_;
  ScratchDir data_;
  ScriptedJobUi ui_;
  targetdb::Importer importer_;
  JobDriver driver_{importer_, ui_, home_.path(), locale_, {}};
  paradox::Row row_of_lr_;
  std::string planted_check_;
};

TEST_F(EngineMadeUpdate, EndsWellAndKeepsRowsAndChecks) {
  const fs::path db_file = data_ / "Granja.qrw";
  WriteEngineMadeDatabase(db_file);
  JobRequest request;
  request.kind = JobKind::UpdateDatabase;
  request.update_file = db_file.string();

  ASSERT_EQ(driver_.Run(request), JobEnd::Imported);
  EXPECT_THAT(ui_.MessageTexts(), ::testing::Contains(std::string(kImported)));

  ScratchDir unpacked;
  workspace::UnpackDatabaseFile(db_file, unpacked.path(), {});
  paradox::Database db;
  db.Open(unpacked.path(), true);
  const paradox::Table& rin = db.OpenTable("RIn");
  ASSERT_EQ(rin.RecordCount(), 1u);
  EXPECT_EQ(rin.Record(0), (paradox::Row{std::int64_t{7}, std::int64_t{3}, 0.5, 2.5, {}}));
  EXPECT_TRUE(rin.Fields()[0].required);
  const paradox::Table& lr = db.OpenTable("LR");
  ASSERT_EQ(lr.RecordCount(), 1u);
  EXPECT_EQ(lr.Record(0), row_of_lr_);

  const auto val = paradox::format::DecodeValidityFile(ReadFile(unpacked / "RIn.VAL"), "RIn.DB");
  ASSERT_EQ(val.checks.size(), 1u);
  EXPECT_EQ(val.fields[val.checks[0].field].name, "Min");
  EXPECT_TRUE(test::SameBytes(val.checks[0].bytes, planted_check_));
  EXPECT_EQ(val.fields.back().name, "Resul");
}

}  // namespace
}  // namespace travesa::app
