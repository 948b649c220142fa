// Jobs side by side: each takes working folders of its own, closed to
// others, follows no link planted where a folder would go, clears away the
// folders of jobs that are gone, and is refused a database file another job
// holds.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "testing/new_database_file.h"
#include "testing/same_bytes.h"
#include "workspace/errors.h"
#include "workspace/job_file_locks.h"
#include "workspace/work_folders.h"
#include "workspace_fixture.h"

namespace travesa::workspace {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class JobsSideBySide : public test::WorkspaceTest {
 protected:
  fs::path Prog() const { return dir_ / "prog"; }
};

TEST_F(JobsSideBySide, TwoJobsWithFilesOfOneNameTakeFoldersOfTheirOwn) {
  WorkFolders first(Prog(), {});
  WorkFolders second(Prog(), {});
  const fs::path a = first.Allocate(dir_ / "a" / "granja.yaq");
  const fs::path b = second.Allocate(dir_ / "b" / "granja.yaq");
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::is_directory(a));
  EXPECT_TRUE(fs::is_directory(b));
}

#ifndef _WIN32  // POSIX modes; on Windows an owner-only access list
TEST_F(JobsSideBySide, AWorkingFolderIsClosedToOthers) {
  const fs::path folder = ws_.Folders().Allocate(Doc("Granja.qrw"));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, ::getuid());
}
#endif

#ifndef _WIN32  // links need a privilege on Windows
TEST_F(JobsSideBySide, ALinkPlantedAtAFolderNameIsPassedOverAndItsTargetLeftAlone) {
  fs::create_directories(dir_ / "victim");
  WriteFile(dir_ / "victim" / "carta.txt", "mia");
  fs::create_directories(Plode(""));
  fs::create_directory_symlink(dir_ / "victim", Plode("Granja.000"));

  const fs::path file = Doc("Granja.qrw");
  test::WriteNewDatabaseFile(ws_, file);
  const fs::path folder = ws_.Folders().Allocate(file);
  EXPECT_NE(folder, Plode("Granja.000"));
  WriteFile(folder / "DB.def", "");
  ws_.Folders().Remove(folder);

  EXPECT_TRUE(test::SameBytes(ReadFile(dir_ / "victim" / "carta.txt"), "mia"));
  EXPECT_EQ(fs::directory_iterator(dir_ / "victim")->path().filename(), "carta.txt");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Plode("Granja.000"))));
}
#endif

#ifndef _WIN32  // a killed job is made with fork
TEST_F(JobsSideBySide, FoldersOfJobsThatAreGoneAreRemovedAndThoseOfLiveJobsStay) {
  WorkFolders live(Prog(), {});
  const fs::path live_folder = live.Allocate(Doc("Vivo.qrw"));
  WriteFile(live_folder / "Nut.DB", "en uso");

  // A job killed while it worked: its process ends without removing anything.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WorkFolders killed(Prog(), {});
    const fs::path folder = killed.Allocate(Doc("Muerto.qrw"));
    WriteFile(folder / "Nut.DB", "abandonado");
    ::_exit(fs::is_directory(folder) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(fs::exists(Plode("Muerto.000") / "Nut.DB"));
  // A folder left by a job from before folders had locks.
  fs::create_directories(Plode("Viejo.000"));
  WriteFile(Plode("Viejo.000") / "DB.def", "");

  WorkFolders later(Prog(), {});
  EXPECT_FALSE(fs::exists(Plode("Muerto.000")));
  EXPECT_FALSE(fs::exists(Plode("Muerto.000.lck")));
  EXPECT_FALSE(fs::exists(Plode("Viejo.000")));
  EXPECT_TRUE(test::SameBytes(ReadFile(live_folder / "Nut.DB"), "en uso"));
}
#endif

// What a killed job leaves, made by hand: its folder, and its lock file that
// nothing holds any more.
TEST_F(JobsSideBySide, AFolderWhoseLockIsFreeIsRemovedWithItsLockFile) {
  fs::create_directories(Plode("Muerto.000"));
  WriteFile(Plode("Muerto.000") / "Nut.DB", "abandonado");
  WriteFile(Plode("Muerto.000.lck"), "");
  WorkFolders live(Prog(), {});
  const fs::path live_folder = live.Allocate(Doc("Vivo.qrw"));

  WorkFolders later(Prog(), {});
  EXPECT_FALSE(fs::exists(Plode("Muerto.000")));
  EXPECT_FALSE(fs::exists(Plode("Muerto.000.lck")));
  EXPECT_TRUE(fs::is_directory(live_folder));
}

TEST_F(JobsSideBySide, ASecondJobOnAHeldFileIsRefusedAtOnce) {
  const fs::path file = Doc("Granja.qrw");
  WriteFile(file, "base");
  {
    JobFileLocks first;
    first.Take(file);
    first.Take(file);  // held here already
    JobFileLocks second;
    try {
      second.Take(dir_ / "docs" / "." / "Granja.qrw");
      FAIL() << "taken twice";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "el archivo está siendo usado por otro proceso");
    }
  }
  EXPECT_FALSE(fs::exists(JobFileLocks::LockFileOf(file)));
  JobFileLocks after;
  after.Take(file);
  EXPECT_TRUE(test::SameBytes(ReadFile(file), "base"));
}

}  // namespace
}  // namespace travesa::workspace
