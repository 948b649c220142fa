#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include "archive/db_archive.h"
#include "targetdb/create_db.h"
#include "workspace/descriptor.h"
#include "workspace/workspace_fixture.h"

namespace travesa::workspace {
namespace {

namespace fs = std::filesystem;
using test::PostedMessage;
using test::ReadFile;
using test::WriteFile;

constexpr std::uintptr_t Code(int code) { return static_cast<std::uintptr_t>(code); }

class Workspace : public test::WorkspaceTest {
 protected:
  // Packs a database whose descriptor holds the given lines into db_file.
  void MakeDatabaseFile(const fs::path& db_file, const std::string& descriptor) {
    const fs::path folder = dir_ / "source";
    fs::create_directories(folder);
    targetdb::CreateTables(folder);
    WriteFile(folder / "DB.def", descriptor);
    ws_.PackDatabase(folder, db_file);
    fs::remove_all(folder);
  }
};

TEST_F(Workspace, CreatesOpensAndClosesADatabaseFile) {
  const fs::path file = Doc("Granja.qrw");
  ws_.CreateDatabaseFile(file);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(CurrentDbFile, file);
  EXPECT_FALSE(fs::exists(Plode("Granja.000")));  // the building folder is gone

  ASSERT_TRUE(ws_.OpenDatabaseFile(file)) << ::testing::PrintToString(Shown());
  EXPECT_EQ(CurrentWorkFolder, Plode("Granja.000"));
  EXPECT_EQ(CurrentInfo.Nombre, "Granja.qrw");
  EXPECT_EQ(CurrentInfo.Ver, targetdb::kVerCurrent);
  EXPECT_TRUE(ws_.db().Connected());
  EXPECT_TRUE(ws_.db().TableExists("Nut.DB"));
  EXPECT_EQ(ws_.Stage(), stage::kNone);
  EXPECT_EQ(window_.posted, (std::vector<PostedMessage>{{4037, Code(kMsgClosing), 0},
                                                        {4037, Code(kMsgOpened), 0},
                                                        {4037, Code(kMsgOpenedRefresh), -1}}));

  ws_.CloseDatabaseFile();
  EXPECT_FALSE(ws_.db().Connected());
  EXPECT_FALSE(fs::exists(Plode("Granja.000")));
  EXPECT_TRUE(ws_.LastRemoveOk());
  EXPECT_EQ(CurrentWorkFolder, Plode("Granja.000"));  // the globals keep their values
  EXPECT_EQ(window_.posted.back(), (PostedMessage{4037, Code(kMsgClosing), 0}));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Workspace, OpeningANameThatDoesNotExistLeavesNoFileAndAReusableFolder) {
  const fs::path file = Doc("Nada.qrw");
  EXPECT_FALSE(ws_.OpenDatabaseFile(file));
  EXPECT_EQ(Shown(), std::vector<std::string>{"No existe el archivo " + file.string()});
  EXPECT_EQ(ui_.messages[0].buttons, platform::MessageButtons::Ok);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_directory(Plode("Nada.000")));
  EXPECT_EQ(ws_.AllocWorkFolder(file), Plode("Nada.000"));
}

TEST_F(Workspace, AFileThatIsNotADatabaseIsRefusedAndLeftAlone) {
  const fs::path text_file = Doc("Texto.qrw");
  WriteFile(text_file, "no es un archivo");
  const fs::path empty_archive = Doc("Vacio.qrw");
  ws_.ArcQRW().SetFileName(empty_archive.string());
  ws_.ArcQRW().Open();
  ws_.ArcQRW().Close();
  const std::string empty_bytes = ReadFile(empty_archive);

  EXPECT_FALSE(ws_.OpenDatabaseFile(text_file));
  EXPECT_FALSE(ws_.OpenDatabaseFile(empty_archive));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"No existe el archivo " + text_file.string(),
                                               "No existe el archivo " + empty_archive.string()}));
  EXPECT_EQ(ReadFile(text_file), "no es un archivo");
  EXPECT_EQ(ReadFile(empty_archive), empty_bytes);
  EXPECT_FALSE(ws_.db().Connected());
}

TEST_F(Workspace, ImportingOverAnExistingFileKeepsTheEmptyDatabaseAsBackup) {
  const fs::path file = Doc("Granja.qrw");
  WriteFile(file, "la base de antes");
  ws_.CreateDatabaseFile(file);
  EXPECT_EQ(ReadFile(Doc("Granja.bkp")), "la base de antes");
  const std::string empty_database = ReadFile(file);

  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  CurrentInfo.Autor = "Importado";
  ws_.SaveDatabaseFile();
  ws_.CloseDatabaseFile();

  EXPECT_EQ(ReadFile(Doc("Granja.bkp")), empty_database);
  EXPECT_EQ(ReadFile(Trashed("Granja.bkp")), "la base de antes");
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  EXPECT_EQ(CurrentInfo.Autor, "Importado");
  EXPECT_EQ(ui_.busy_changes % 2, 0);
  EXPECT_FALSE(ui_.busy);
}

TEST_F(Workspace, UpdatingAFileIntoItsOwnNameBacksUpTheFileAsItWas) {
  const fs::path file = Doc("Granja.qrw");
  MakeDatabaseFile(file, "[Def]\r\nVer=1030.02\r\n");
  WriteFile(Doc("Granja.bkp"), "copia vieja");
  const std::string before = ReadFile(file);

  ws_.CheckVersion = false;
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  ws_.SaveDatabaseFile();
  ws_.CloseDatabaseFile();

  EXPECT_EQ(ReadFile(Doc("Granja.bkp")), before);
  EXPECT_EQ(ReadFile(Trashed("Granja.bkp")), "copia vieja");
  ws_.CheckVersion = true;
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  EXPECT_EQ(CurrentInfo.Ver, targetdb::kVerCurrent);
  EXPECT_EQ(std::count(window_.posted.begin(), window_.posted.end(), PostedMessage{4037, Code(kMsgSaving), 0}), 1);
}

TEST_F(Workspace, WorkingFoldersAreNumberedAndReusedWithoutADescriptor) {
  const fs::path file = Doc("Granja.qrw");
  for (int n = 0; n < 10; ++n) {
    const fs::path folder = ws_.AllocWorkFolder(file);
    WriteFile(folder / "DB.def", "");
  }
  EXPECT_TRUE(fs::is_directory(Plode("Granja.009")));
  EXPECT_EQ(ws_.AllocWorkFolder(file), Plode("Granja.00a"));  // no descriptor yet: taken again
  EXPECT_EQ(ws_.AllocWorkFolder(file), Plode("Granja.00a"));
  fs::remove(Plode("Granja.000") / "DB.def");
  EXPECT_EQ(ws_.AllocWorkFolder(file), Plode("Granja.000"));
}

TEST_F(Workspace, RemovingAFolderWithASubfolderEmptiesItButKeepsIt) {
  const fs::path folder = ws_.AllocWorkFolder(Doc("Granja.qrw"));
  WriteFile(folder / "DB.def", "");
  WriteFile(folder / "Nut.DB", "tabla");
  fs::create_directory(folder / "sub");
  WriteFile(folder / "sub" / "dentro.txt", "queda");
  ws_.RemoveWorkFolder(folder);
  EXPECT_FALSE(ws_.LastRemoveOk());
  EXPECT_FALSE(fs::exists(folder / "Nut.DB"));
  EXPECT_EQ(ReadFile(folder / "sub" / "dentro.txt"), "queda");

  // Only a folder with a descriptor counts as a working folder.
  const fs::path other = dir_ / "docs";
  WriteFile(other / "carta.txt", "mia");
  ws_.RemoveWorkFolder(other);
  EXPECT_EQ(ReadFile(other / "carta.txt"), "mia");
}

struct VersionCase {
  const char* descriptor;
  bool check_version;
  bool opens;
  bool step_a, step_b, step_c;
  const char* refusal;
  int refusal_stage;
};

class OpeningVersions : public Workspace, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(OpeningVersions, RunTheStepsTheyNeedOrAreRefused) {
  const VersionCase& c = GetParam();
  const fs::path file = Doc("Granja.qrw");
  MakeDatabaseFile(file, c.descriptor);
  ws_.CheckVersion = c.check_version;
  EXPECT_EQ(ws_.OpenDatabaseFile(file), c.opens) << ::testing::PrintToString(Shown());
  if (c.opens) {
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(CurrentInfo.Ver, targetdb::kVerCurrent);
    EXPECT_TRUE(ws_.db().Connected());
  } else {
    EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
    EXPECT_EQ(ws_.Stage(), c.refusal_stage);
    EXPECT_FALSE(fs::exists(Plode("Granja.000")));
    EXPECT_FALSE(ws_.db().Connected());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, OpeningVersions,
    ::testing::Values(
        VersionCase{"[Def]\r\nVer=1030.01\r\n", true, true, true, true, true, "", 0},
        VersionCase{"[Def]\r\nVer=1030,02\r\n", true, true, true, true, false, "", 0},
        VersionCase{"[Def]\r\nVer=1030.03\r\n", true, true, true, false, false, "", 0},
        VersionCase{"[Def]\r\nVer=1030.04\r\n", true, true, false, false, false, "", 0},
        VersionCase{"[Def]\r\nVer=1030.05\r\n", true, false, false, false, false, kVersionNotRecognised, 31},
        VersionCase{"[Def]\r\nVer=1030.045\r\n", true, false, false, false, false, kVersionNotRecognised, 31},
        VersionCase{"[User]\r\nNombre=sin version\r\n", true, false, false, false, false, kVersionNotRecognised, 31},
        VersionCase{"[Def]\r\nVer=1030.05\r\n", false, true, false, false, false, "", 0},
        VersionCase{"[Sec]\r\nAcceso=1\r\nPassword=0\r\n[Def]\r\nVer=1030.04\r\n", true, true, false, false, false,
                    "", 0},
        VersionCase{"[Sec]\r\nAcceso=1\r\nPassword=9\r\n[Def]\r\nVer=1030.04\r\n", true, false, false, false, false,
                    kNotAuthorised, 32},
        VersionCase{"[Sec]\r\nAcceso=1\r\nPassword=9\r\n", false, false, false, false, false, kNotAuthorised, 32}));

TEST_F(Workspace, AnOpenDatabaseSavedByThisProgramCarriesTheOwnerCode) {
  const fs::path file = Doc("Granja.qrw");
  MakeDatabaseFile(file, "[Sec]\r\nAcceso=0\r\nPassword=9\r\n[Def]\r\nVer=1030.04\r\n");
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  EXPECT_EQ(CurrentInfo.Password, 9);
  ws_.SaveDatabaseFile();
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  EXPECT_EQ(CurrentInfo.Password, 0);
}

TEST_F(Workspace, ASecondDatabaseReplacesTheFirstOnlyOnceItHasPassedItsTests) {
  const fs::path good = Doc("Granja.qrw");
  const fs::path refused = Doc("Otra.qrw");
  ws_.CreateDatabaseFile(good);
  MakeDatabaseFile(refused, "[Def]\r\nVer=9\r\n");
  ASSERT_TRUE(ws_.OpenDatabaseFile(good));
  EXPECT_FALSE(ws_.OpenDatabaseFile(refused));
  EXPECT_TRUE(ws_.db().Connected());
  EXPECT_EQ(CurrentDbFile, good);
  EXPECT_TRUE(fs::exists(Plode("Granja.000") / "DB.def"));
}

// The globals keep the last job's working folder; a later job that gets the
// same folder name must not lose its freshly unpacked tables to it.
TEST_F(Workspace, ALaterJobOnTheSameFileKeepsItsWorkingFolder) {
  const fs::path file = Doc("Granja.qrw");
  ws_.CreateDatabaseFile(file);
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  ws_.CloseDatabaseFile();

  Dmqrw next_job(ui_, dir_ / "prog");
  next_job.CreateDatabaseFile(file);
  ASSERT_TRUE(next_job.OpenDatabaseFile(file)) << ::testing::PrintToString(Shown());
  EXPECT_TRUE(fs::exists(CurrentWorkFolder / "DB.def"));
  EXPECT_TRUE(next_job.db().TableExists("Nut.DB"));
}

TEST_F(Workspace, AFailedPackKeepsTheBackupAndLeavesNoIncompleteFile) {
  const fs::path file = Doc("Granja.qrw");
  ws_.CreateDatabaseFile(file);
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  const std::string before = ReadFile(file);
  // A file whose name the archive cannot store stops the packing once the
  // user declines to go on.
  WriteFile(CurrentWorkFolder / "Tabla\u4e2d.db", "");

  try {
    ws_.SaveDatabaseFile();
    FAIL() << "the save must report that the file was not written";
  } catch (const DatabaseFileNotWritten& error) {
    EXPECT_TRUE(error.already_shown());
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadFile(Doc("Granja.bkp")), before);
  EXPECT_FALSE(ui_.busy);
  EXPECT_EQ(ui_.error_dialogs, 1);
}

TEST_F(Workspace, BuildingAFileThatCannotBeWrittenIsReported) {
  WriteFile(Doc("carta.txt"), "no es una carpeta");
  const fs::path file = Doc("carta.txt") / "Granja.qrw";
  try {
    ws_.CreateDatabaseFile(file);
    FAIL() << "the build must report that the file was not written";
  } catch (const DatabaseFileNotWritten& error) {
    EXPECT_FALSE(error.already_shown());  // nothing has told the user yet
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(Plode("Granja.000") / "DB.def"));
}

TEST_F(Workspace, ClosingWithUnsavedChangesAsksFirst) {
  const fs::path file = Doc("Granja.qrw");
  ws_.CreateDatabaseFile(file);
  ASSERT_TRUE(ws_.OpenDatabaseFile(file));
  DbModified = true;
  ui_.answer = platform::DialogResult::No;
  ws_.CloseDatabaseFile();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, "Confirmación");
  EXPECT_EQ(ui_.messages[0].text, "¿Desea guardar la base de datos actual?");
  EXPECT_EQ(ui_.messages[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_FALSE(DbModified);
  EXPECT_FALSE(fs::exists(Doc("Granja.bkp")));  // not saved
}

TEST_F(Workspace, ReleasingTheWorkspaceClosesTheDatabaseAndDeletesTemporaryTables) {
  const fs::path file = Doc("Granja.qrw");
  WriteFile(dir_ / "prog" / "Temp" / "_QSQL1.DB", "");
  WriteFile(dir_ / "prog" / "Temp" / "guardar.db", "");
  {
    Dmqrw job(ui_, dir_ / "prog");
    job.CreateDatabaseFile(file);
    ASSERT_TRUE(job.OpenDatabaseFile(file));
  }
  EXPECT_FALSE(fs::exists(Plode("Granja.000")));
  EXPECT_FALSE(fs::exists(dir_ / "prog" / "Temp" / "_QSQL1.DB"));
  EXPECT_TRUE(fs::exists(dir_ / "prog" / "Temp" / "guardar.db"));
}

}  // namespace
}  // namespace travesa::workspace
