// Paths past MAX_PATH (260 characters): a database file that deep, with its
// working folders as deep, is unpacked, updated and saved as any other; a
// name past what the system takes at all fails at once, saying why.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/archive.h"
#include "base/file.h"
#include "base/utf8_path.h"
#include "targetdb/upgrade_steps.h"
#include "testing/new_database_file.h"
#include "workspace/errors.h"
#include "workspace_fixture.h"

namespace travesa::workspace {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPath = 260;

class LongPaths : public test::WorkspaceTest {
 protected:
  // A folder of the scratch folder whose path passes MAX_PATH.
  fs::path Deep(const std::string& name) const {
    return dir_ / name / std::string(120, 'l') / std::string(120, 'p');
  }

  bool Exists(const fs::path& path) const {
    std::error_code error;
    return fs::exists(base::SystemName(path), error);
  }
};

TEST_F(LongPaths, ADatabaseThatDeepIsUnpackedUpdatedAndSaved) {
  Workspace job(Deep("programa"), OwnerSettings{}, kLocale, Notices());
  const fs::path file = Deep("documentos") / "Granja.qrw";
  fs::create_directories(base::SystemName(file.parent_path()));
  MakeDatabaseFile(file, "[Def]\r\nVer=1030.01\r\n");
  ASSERT_GT(file.native().size(), kMaxPath);

  UpdatedDatabase updated = job.Update(file, [](UpdateStage) {});
  ASSERT_FALSE(updated.was_current);
  const fs::path work_folder = updated.database->WorkFolder();
  EXPECT_GT((work_folder / "DB.def").native().size(), kMaxPath);
  EXPECT_TRUE(Exists(work_folder / "DB.def"));
  updated.database->Save();
  updated.database->Close();

  EXPECT_FALSE(Exists(work_folder));
  EXPECT_TRUE(Exists(Deep("documentos") / "Granja.bkp"));
  const auto reopened = job.Open(file, VersionTest::kOn);
  EXPECT_EQ(reopened->Descriptor().Ver, targetdb::kVerCurrent);
}

// No Windows file system takes a name of more than 255 characters, nor a
// path of more than 32,767.
struct TooLongCase {
  const char* name;
  fs::path folder;  // under the documents folder
};

void PrintTo(const TooLongCase& c, std::ostream* out) { *out << c.name; }

fs::path ManyFolders(int count) {
  fs::path folders;
  for (int i = 0; i < count; ++i) folders /= std::string(250, 'c');
  return folders;
}

class NamesTooLong : public LongPaths, public ::testing::WithParamInterface<TooLongCase> {};

TEST_P(NamesTooLong, FailWithTheCause) {
  const fs::path file = Doc("") / GetParam().folder / "Granja.qrw";

  std::string refusal;
  try {
    test::WriteNewDatabaseFile(ws_, file);
  } catch (const Error& error) {
    refusal = error.what();
  }

  const std::string named = "Can not create " + base::PathUtf8(file) + ": ";
  ASSERT_TRUE(refusal.starts_with(named)) << refusal.substr(0, 100);
  EXPECT_EQ(refusal.substr(named.size()), "el nombre es demasiado largo");
  EXPECT_FALSE(Exists(file));
  EXPECT_FALSE(Exists(Doc("") / *GetParam().folder.begin()));
}

INSTANTIATE_TEST_SUITE_P(Workspace, NamesTooLong,
                         ::testing::Values(TooLongCase{"AFolderName", fs::path(std::string(256, 'c'))},
                                           TooLongCase{"APath", ManyFolders(132)}),
                         [](const ::testing::TestParamInfo<TooLongCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace travesa::workspace
