// The files a save keeps beside a database file: the pending files a
// killed job left are removed by the next save of that name (only those no
// job holds), the names fit however long the database file's name is, and
// the backup is named by the extension rule, apart when another database
// file shares that name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/file_lock.h"
#include "testing/new_database_file.h"
#include "testing/same_bytes.h"
#include "workspace/backup_name.h"
#include "workspace/side_file_name.h"
#include "workspace_fixture.h"

namespace travesa::workspace {
namespace {

namespace fs = std::filesystem;

class PendingFiles : public test::WorkspaceTest {};

// A short name, and the longest a file system takes (the side files' names are cut).
const std::vector<std::string> kNames = {"Granja.qrw", std::string(251, 'g') + ".qrw"};

TEST_F(PendingFiles, ASaveRemovesThePendingFilesOfItsNameThatNoJobHolds) {
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name.size());
    const fs::path file = Doc(name);
    test::WriteNewDatabaseFile(ws_, file);
    const fs::path left = SideFile(file, ".0123abcd.tmp");
    const fs::path held = SideFile(file, ".89abcdef.tmp");
    const fs::path not_pending = SideFile(file, ".0123abcd.tmp.txt");
    const fs::path others = Doc("~Otra.qrw.0123abcd.tmp");
    for (const fs::path& pending : {left, held, not_pending, others}) test::WriteFile(pending, "a medias");
    const auto other_job = platform::FileLock::TryTake(held, platform::FileLock::Creation::kExisting);
    ASSERT_TRUE(other_job.lock);

    test::WriteNewDatabaseFile(ws_, file);

    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(not_pending));
    EXPECT_TRUE(fs::exists(others));
    EXPECT_TRUE(archive::IsDatabaseFile(file));
  }
}

// 255 bytes, the most a name may have, leave room for no suffix: the side
// files' names are cut, never inside a character.
TEST(SideFileNames, FitInANameWhateverTheDatabaseFilesNameIs) {
  struct Case {
    std::string name, suffix, expected;
  };
  const std::string ene = "\xC3\xB1";  // "ñ", two bytes
  const std::vector<Case> cases = {
      {"Granja.qrw", ".lck", "~Granja.qrw.lck"},
      {std::string(250, 'a'), ".lck", "~" + std::string(250, 'a') + ".lck"},
      {std::string(255, 'a'), ".lck", "~" + std::string(250, 'a') + ".lck"},
      {std::string(255, 'a'), ".0123abcd.tmp", "~" + std::string(241, 'a') + ".0123abcd.tmp"},
      {"a" + std::string(127 * 2, 'x'), ".0123abcd.tmp", "~a" + std::string(240, 'x') + ".0123abcd.tmp"},
  };
  const fs::path folder = base::Utf8Path("/d");
  for (const Case& c : cases) {
    EXPECT_EQ(SideFile(folder / c.name, c.suffix), folder / c.expected) << c.name.size();
    EXPECT_LE(c.expected.size(), 255u);
  }
  std::string enes;
  for (int i = 0; i < 127; ++i) enes += ene;  // 254 bytes
  EXPECT_EQ(SideFilePrefix(folder / base::Utf8Path(enes), 4), "~" + enes.substr(0, 250));
  EXPECT_EQ(SideFilePrefix(folder / base::Utf8Path(enes + "x"), 13), "~" + enes.substr(0, 240));
}

class BackupNames : public test::WorkspaceTest {};

TEST_F(BackupNames, FollowTheExtensionRuleUnlessAnotherDatabaseFileSharesTheName) {
  test::WriteNewDatabaseFile(ws_, Doc("X.QRW"));
  test::WriteFile(Doc("Y.yaq"), "no es una base de datos");
  test::WriteNewDatabaseFile(ws_, Doc("Y.QRW"));
  struct Case {
    const char* file;
    const char* backup;
    const char* shared_with;  // "" when the rule's name is the backup's
  };
  const std::vector<Case> cases = {
      {"Granja.qrw", "Granja.bkp", ""}, {".QRW", ".bkp", ""},   {"Granja", "Granja.bkp", ""},
      {"a.b.qrw", "a.b.bkp", ""},       {"X.QRW", "X.bkp", ""},  // the only database file of that name
      {"Y.QRW", "Y.bkp", ""},                                    // a legacy source shares no backup
      {"X.QRV", "X.QRV.bkp", "X.QRW"},                           // X.bkp may be X.QRW's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const BackupName name = BackupNameFor(Doc(c.file));
    EXPECT_EQ(name.path, Doc(c.backup));
    EXPECT_EQ(name.shared_with, *c.shared_with ? Doc(c.shared_with) : fs::path());
  }
}

}  // namespace
}  // namespace travesa::workspace
