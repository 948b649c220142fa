// travesa-cli's job commands, `show` and `upgrade-folder`, run as the program itself.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/messages.h"
#include "archive/archive_writer.h"
#include "base/cp1252.h"
#include "base/message_text.h"
#include "paradox/paradox.h"
#include "sample_sources.h"
#include "testing/command_output.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"
#include "workspace/job_file_locks.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

using Outcome = test::CommandOutput;

// Runs the built program through the shell with two scratch folders: home_ serves as the program's
// own folder, by way of TRAVESA_HOME, and data_ holds the files a user would name. Keeping them
// apart lets a test count or list what is in data_ without working folders turning up there.
class CliCommandsTest : public ::testing::Test {
 protected:
  // Runs travesa-cli with arguments that need no quoting (scratch paths).
  Outcome Cli(const std::string& args) { return Shell(TRAVESA_BIN_DIR "/travesa-cli " + args); }
  // Runs a shell command line with the scratch home as the program's.
  Outcome Shell(const std::string& command_line) {
    // The assignment in front sets the variable for the command that follows and whatever that
    // starts, so it also reaches a program run through unshare. Error output is joined to normal
    // output, which is why tests look for failures and results alike in Outcome::out.
    const std::string command = "TRAVESA_HOME=" + home_.path().string() + " " + command_line + " 2>&1";
    return test::RunCommand(command);
  }
  std::string Data(const std::string& name) const { return (data_ / name).string(); }

  // "A.QRW": a database imported from a legacy file, and its tables in
  // "tablas".
  void ImportAndUnpack() {
    test::WriteYaqFile(Data("A.yaq"), "A");
    // A failed ASSERT in a helper returns from the helper only; the test that called it goes on
    // and meets the missing files itself.
    ASSERT_EQ(Cli("import-yaq " + Data("A.yaq")).exit_code, 0);
    ASSERT_EQ(Cli("unpack " + Data("A.QRW") + " " + Data("tablas")).exit_code, 0);
  }
  // A database file of the files of `folder` and one more entry, stored
  // under `extra` (Windows-1252) as another program may have stored it.
  void WriteDatabaseWithEntries(const fs::path& folder, const std::vector<std::string>& extra,
                                const fs::path& file) {
    // Every extra entry is given the content of this one file, which stays in data_ afterwards;
    // only the names under which it is stored differ.
    test::WriteFile(data_ / "extra", "de otro programa");
    {
      // The braces end the inner writer's life before inner.arc is read as an entry of the outer
      // archive. The folder's files go in first and the extra names after them, an order the tests
      // on partly unpacked files rely on.
      archive::ArchiveWriter inner(data_ / "inner.arc", {100000, false, false}, {});
      inner.AddFolder(folder);
      for (const auto& name : extra) inner.AddFile(data_ / "extra", name);
    }
    // A database file is an archive in an archive: the outer one holds the single entry
    // "~Archiv-1.tmp", and that entry is the archive of the tables.
    archive::ArchiveWriter(file, {100000, true, true}, {}).AddFile(data_ / "inner.arc", "~Archiv-1.tmp");
    fs::remove(data_ / "inner.arc");
  }

  test::ScratchDir home_;
  test::ScratchDir data_;
};

// One command line with the exit code it must give and a piece of what it must print. The text is
// searched for and not compared whole, so the rest of the output may change.
struct UsageCase {
  const char* args;
  int exit_code;
  const char* said;
};

// googletest finds this function by the argument's namespace and uses it in
// testing::PrintToString; without it a failing case would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << "travesa-cli " << c.args; }

// A command line that cannot be taken is told in Spanish, with exit code 2;
// the help is Spanish too, CLI11's own words included.
TEST_F(CliCommandsTest, UsageAndHelpSpeakSpanish) {
  for (const UsageCase& c : {
           UsageCase{"", 2, "Falta el comando.\nLa ayuda: "},
           UsageCase{"import-yaq", 2, "Falta el argumento SOURCE.\nLa ayuda: "},
           UsageCase{"list a.qrw b.qrw", 2, "Sobran argumentos: b.qrw\n"},
           UsageCase{"import-mixit a b", 2, "FOLDER lleva un solo valor.\n"},
           UsageCase{"import-yaq a.yaq --on-error", 2, "Falta el valor de --on-error.\n"},
           UsageCase{"import-yaq a.yaq --on-error siempre", 2, "El valor de --on-error no es válido.\n"},
           UsageCase{"show a.qrw --csv --json", 2, "--csv no se puede usar junto con --json.\n"},
           UsageCase{"--help", 0, "Uso: "},
           UsageCase{"import-yaq --help", 0, "OBLIGATORIO"},
           UsageCase{"pack --help", 0, "Empaqueta los archivos de la carpeta FOLDER"},
           UsageCase{"verify --help", 0, "Comprueba cada bloque"},
       }) {
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << testing::PrintToString(c) << "\n" << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << testing::PrintToString(c) << "\n" << run.out;
    // Words that would show the command-line library's or the program's own English coming
    // through. The search minds upper and lower case: the command name "pack" may appear in a help
    // text, "Pack" may not.
    for (const char* english : {"Usage", "Options", "Subcommand", "REQUIRED", "required", "expected",
                                "help message", "Run with", "Pack", "Answer"})
      EXPECT_EQ(run.out.find(english), std::string::npos) << english << " in " << run.out;
  }
}

TEST_F(CliCommandsTest, SeveralLegacyFilesGoToTheNamedFolder) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  test::WriteYaqFile(Data("B.yaq"), "B");
  fs::create_directory(data_ / "out");

  const Outcome run = Cli("import-yaq " + Data("A.yaq") + " " + Data("B.yaq") + " -o " + Data("out"));

  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(fs::exists(data_ / "out" / "A.QRW"));
  EXPECT_TRUE(fs::exists(data_ / "out" / "B.QRW"));
  EXPECT_NE(run.out.find("Nut.DB (nutrientes): 3"), std::string::npos) << run.out;  // the import report
}

TEST_F(CliCommandsTest, SeveralLegacyFilesMakeTheNamedFolderOrAreRefusedWhenItIsAFile) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  test::WriteYaqFile(Data("B.yaq"), "B");

  // Neither "nueva" nor "sub" exists yet, so both levels have to be made before the two databases
  // are written.
  const Outcome made = Cli("import-yaq " + Data("A.yaq") + " " + Data("B.yaq") + " -o " + Data("nueva/sub"));
  EXPECT_EQ(made.exit_code, 0) << made.out;
  EXPECT_TRUE(fs::exists(data_ / "nueva" / "sub" / "A.QRW"));
  EXPECT_TRUE(fs::exists(data_ / "nueva" / "sub" / "B.QRW"));

  test::WriteFile(Data("nota.txt"), "mia");
  const Outcome refused =
      Cli("import-yaq " + Data("A.yaq") + " " + Data("B.yaq") + " -o " + Data("nota.txt"));
  // Exit code 1 and not 2: the command line was well formed, and it was the job that could not be
  // done.
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.out.find("No se puede usar " + Data("nota.txt") + " como carpeta"), std::string::npos)
      << refused.out;
  EXPECT_TRUE(test::SameBytes(test::ReadFile(Data("nota.txt")), "mia"));
  // An import without -o writes beside its source, so a database here would mean the job fell back
  // to that place after refusing the named one.
  EXPECT_FALSE(fs::exists(Data("A.QRW")));
}

TEST_F(CliCommandsTest, ShowPrintsTheDescriptorTablesAndRows) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  // With --vardel the import writes A.QRV in place of A.QRW.
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq") + " --vardel").exit_code, 0);
  const std::string db = Data("A.QRV");

  const Outcome summary = Cli("show " + db);
  EXPECT_EQ(summary.exit_code, 0);
  EXPECT_NE(summary.out.find("Nombre: A.QRV\n"), std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find("Ver: 1030.04\n"), std::string::npos) << summary.out;
  // The padding is part of the expectation: the name and the row count stand in fixed columns. The
  // count of 3 agrees with the three rows the CSV gives below.
  EXPECT_NE(summary.out.find("  Nut.DB               3\n"), std::string::npos) << summary.out;

  const Outcome csv = Cli("show " + db + " Nut.DB --csv");
  // Compared whole, unlike the other outputs. As Cli joins both output streams, a stray notice on
  // either of them would fail this check as well.
  EXPECT_EQ(csv.out,
            "Codigo,Nombre,Unidad,ItId,Tipo,Orden\n1,Precio A,$/t,0,1,1\n2,Materia seca,%,0,2,2\n"
            "3,Proteína,%,0,0,3\n");

  const Outcome json = Cli("show " + db + " Ins.DB --json");
  EXPECT_NE(json.out.find("\"Nombre\": \"Maíz\""), std::string::npos) << json.out;

  // For a table the database does not have, only the failure is fixed here, not its code or its
  // words.
  EXPECT_NE(Cli("show " + db + " Nada.db").exit_code, 0);
}

// An index file left from when the table had no key (file type 3) is set
// aside: `table` shows the rows and says so.
TEST_F(CliCommandsTest, TableNotesAStaleIndex) {
  {
    // The block lets go of the database before its index file is changed as plain bytes; an open
    // one could still hold or rewrite that file.
    paradox::Database db;
    db.Open(data_.path());
    // The second index, on ItId, is the one kept in Ins.X02, the file altered below. The first is
    // the table's key on Codigo.
    db.CreateTable("Ins.DB", {{"Codigo", paradox::FieldType::Integer}, {"ItId", paradox::FieldType::Integer}},
                   {{"", {"Codigo"}, true, true}, {"ItId", {"ItId"}}});
    db.OpenTable("Ins").Append({std::int64_t{1}, std::int64_t{7}});
  }
  std::string x = test::ReadFile(data_ / "Ins.X02");
  // Overwrites the file type in the index's header. Ins.DB itself is not touched, so its row must
  // still be listed.
  x[0x04] = 3;
  test::WriteFile(data_ / "Ins.X02", x);

  const Outcome run = Cli("table " + Data("Ins.DB"));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(
      run.out.find("Notas:\n  El índice Ins.X02 de la tabla \"Ins.DB\" no corresponde a la tabla y no se "
                   "puede reconstruir: no se usa al leerla y se borra al escribirla.\n"),
      std::string::npos)
      << run.out;
  // The line breaks and the tab pin down a whole line: the row appended above, Codigo 1 and ItId
  // 7, with nothing before or after it.
  EXPECT_NE(run.out.find("\n1\t7\n"), std::string::npos) << run.out;
}

TEST_F(CliCommandsTest, FailuresGiveTheSystemsMessageAndANonZeroExit) {
  // The source does not exist, and the answer speaks of the kind of file that is needed.
  const Outcome missing = Cli("import-yaq " + Data("nada.yaq"));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.out.find("Se necesita un archivo .YAQ"), std::string::npos) << missing.out;

  // This file exists but its bytes are no archive, so the update has to fail on reading it and
  // name it in the message.
  test::WriteFile(Data("falso.qrw"), "not an archive");
  const Outcome bad = Cli("update " + Data("falso.qrw"));
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.out.find("El archivo " + Data("falso.qrw") + " no es un archivo de base de datos"),
            std::string::npos)
      << bad.out;
  // The success text is checked for separately, because a job that failed late could print both
  // messages and still end with code 1.
  EXPECT_EQ(bad.out.find("Archivo importado correctamente."), std::string::npos) << bad.out;
}

TEST_F(CliCommandsTest, UpdatingTwiceFindsNothingToDoTheSecondTime) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq")).exit_code, 0);

  // A freshly imported database still leaves something for an update to do, so the first run does
  // the work and reports it as finished.
  const Outcome first = Cli("update " + Data("A.QRW"));
  EXPECT_EQ(first.exit_code, 0) << first.out;
  EXPECT_NE(first.out.find("Archivo importado correctamente."), std::string::npos) << first.out;

  // The first run saved the tables with the steps applied and the descriptor at the current
  // version. Both conditions must hold for Workspace::Update to set was_current, which ends the
  // job without changes.
  const Outcome second = Cli("update " + Data("A.QRW"));
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_NE(second.out.find("El archivo ya esta actualizado."), std::string::npos) << second.out;
}

TEST_F(CliCommandsTest, UpgradeFolderRunsEveryStepAndStopsAtOneThatFails) {
  ASSERT_EQ(Cli("new-db " + Data("tablas")).exit_code, 0);
  const Outcome upgraded = Cli("upgrade-folder " + Data("tablas"));
  EXPECT_EQ(upgraded.exit_code, 0) << upgraded.out;
  EXPECT_TRUE(fs::exists(data_ / "tablas" / "NUTCLA.db"));

  // One of the steps needs this table, so the second run must fail, name it, and not print the
  // closing line "Tablas actualizadas".
  fs::remove(data_ / "tablas" / "MMI.db");
  const Outcome failed = Cli("upgrade-folder " + Data("tablas"));
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_NE(failed.out.find("MMI"), std::string::npos) << failed.out;
  EXPECT_EQ(failed.out.find("Tablas actualizadas"), std::string::npos) << failed.out;
}

TEST_F(CliCommandsTest, ReadingCommandsLeaveAFileWithoutEntriesAsItWasAndSayItIsEmpty) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq")).exit_code, 0);
  std::string bytes = test::ReadFile(data_ / "A.QRW");
  constexpr std::size_t kFileCountOffset = 49;  // the header's count of files
  // Four zero bytes for four: the count becomes 0 while the file keeps its length and its entry
  // stays in place, merely uncounted.
  bytes.replace(kFileCountOffset, 4, std::string(4, '\0'));
  test::WriteFile(data_ / "A.QRW", bytes);

  for (const std::string command : {"verify", "list", "show", "unpack", "update"}) {
    SCOPED_TRACE(command);
    // Only unpack takes a second argument, the folder to write to; the other commands get the file
    // alone.
    const std::string folder = command == "unpack" ? " " + Data("out") : "";
    const Outcome run = Cli(command + " " + Data("A.QRW") + folder);
    // Checked before the loop may go on to the next command, so it holds for list too.
    EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "A.QRW"), bytes));
    EXPECT_FALSE(fs::exists(data_ / "A.QRW.bkp"));
    if (command == "list") continue;  // it lists no file
    EXPECT_EQ(run.exit_code, 1) << run.out;
    // The stem catches "correcto", "correcta" and "correctamente" at once, so no wording of
    // success can slip through.
    EXPECT_EQ(run.out.find("correct"), std::string::npos) << run.out;
  }
  const Outcome verified = Cli("verify " + Data("A.QRW"));
  EXPECT_NE(verified.out.find("El archivo " + Data("A.QRW") + " no contiene"), std::string::npos)
      << verified.out;
}

// A database file is unpacked as its blocks are inflated; damage in its last
// block is met after the first files were written, and the user's folder is
// still left as it was, an older file of the same name included.
TEST_F(CliCommandsTest, UnpackingAFileDamagedAtItsEndLeavesTheFolderAsItWas) {
  std::string rows;
  // Numbered rows that do not repeat, so that they compress less well than a constant text. 7919
  // and 100003 share no factor, so the numbers differ for each i below 100003; i = 13 gives 102947
  // % 100003 = 2944. About 46,500 rounds fill the text, and the largest product, some 370 million,
  // still fits an int.
  for (int i = 0; rows.size() < 600000; ++i) rows += "Insumo " + std::to_string(i * 7919 % 100003) + ";";
  fs::create_directory(data_ / "tablas");
  // The text is split over two files so that a.db is complete, and may already have been written,
  // when the damage near the end of the archive is reached.
  test::WriteFile(data_ / "tablas" / "a.db", rows.substr(0, 300000));
  test::WriteFile(data_ / "tablas" / "b.db", rows.substr(300000));
  ASSERT_EQ(Cli("pack " + Data("tablas") + " " + Data("A.QRW")).exit_code, 0);
  std::string bytes = test::ReadFile(data_ / "A.QRW");
  // XOR with one bit changes the byte whatever its value was, which storing a fixed value would
  // not ensure. The length stays as it was, so this is a case of wrong content and not of a cut
  // file.
  bytes[bytes.size() - 20] = static_cast<char>(bytes[bytes.size() - 20] ^ 0x08);  // in the last block
  test::WriteFile(data_ / "A.QRW", bytes);
  fs::create_directory(data_ / "out");
  // An older file under the name of the first entry: it would be lost if entries were written
  // straight over what the folder holds.
  test::WriteFile(data_ / "out" / "a.db", "la de antes");

  // Even with the answer "continue" the job has to fail: a wrong checksum is not something the
  // user can choose to pass over here.
  const Outcome unpack = Cli("unpack " + Data("A.QRW") + " " + Data("out") + " --on-error continue");

  EXPECT_EQ(unpack.exit_code, 1) << unpack.out;
  EXPECT_NE(unpack.out.find("CRC incorrecto"), std::string::npos) << unpack.out;
  EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "out" / "a.db"), "la de antes"));
  // Exactly one entry is left, the older a.db, so neither b.db nor any file used while unpacking
  // remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(data_ / "out"), fs::directory_iterator()), 1);
}

TEST_F(CliCommandsTest, UpdateOfADamagedTableStopsNamingItAndLeavesTheFileAsItWas) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq")).exit_code, 0);
  ASSERT_EQ(Cli("unpack " + Data("A.QRW") + " " + Data("tablas")).exit_code, 0);
  // A table whose header no sound writer makes.
  const fs::path table = data_ / "tablas" / "Ins.DB";
  std::string bytes = test::ReadFile(table);
  // Fills the 32 bytes from 0x20 to 0x3F of the header with 0xFF. Replacing as many bytes as are
  // taken away leaves the rows at their places in the file.
  bytes.replace(0x20, 0x20, std::string(0x20, '\xff'));
  test::WriteFile(table, bytes);
  // Taken away first, so that the pack below writes a new file instead of replacing one.
  fs::remove(data_ / "A.QRW");
  ASSERT_EQ(Cli("pack " + Data("tablas") + " " + Data("A.QRW")).exit_code, 0);
  const std::string packed = test::ReadFile(data_ / "A.QRW");

  const Outcome update = Cli("update " + Data("A.QRW"));
  EXPECT_EQ(update.exit_code, 1) << update.out;
  EXPECT_NE(update.out.find("Ins.DB"), std::string::npos) << update.out;
  EXPECT_EQ(update.out.find("correctamente"), std::string::npos) << update.out;
  // ReadEveryTable comes before the first upgrade step in Workspace::Update, so a damaged table
  // ends the job before anything is saved.
  EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "A.QRW"), packed));
}

TEST_F(CliCommandsTest, AJobOnAFileAnotherJobHoldsIsRefusedAndTheFileStaysAsItWas) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq")).exit_code, 0);
  const std::string before = test::ReadFile(data_ / "A.QRW");
  // A missing backup is given as a text of its own. "None before and none after" then compares as
  // equal, just as unchanged bytes do, and a backup that newly appears shows as a difference.
  const auto backup_now = [&] {
    return fs::exists(data_ / "A.bkp") ? test::ReadFile(data_ / "A.bkp") : std::string("(no backup)");
  };
  const std::string backup = backup_now();
  {
    // The lock is held by the test's own process while the program runs as another, so the refusal
    // is met between processes as it would be by a user. It ends with this block.
    workspace::JobFileLocks other_job;
    other_job.Take(data_ / "A.QRW");
    // Both commands would write the same A.QRW: the update replaces the file it reads, and the
    // import of A.yaq derives that name from its source.
    for (const std::string& command : {"update " + Data("A.QRW"), "import-yaq " + Data("A.yaq")}) {
      const Outcome refused = Cli(command);
      EXPECT_EQ(refused.exit_code, 1) << refused.out;
      EXPECT_NE(refused.out.find("el archivo está siendo usado por otro proceso"), std::string::npos)
          << refused.out;
      EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "A.QRW"), before));
      EXPECT_TRUE(test::SameBytes(backup_now(), backup));
    }
  }
  // Once the other job is gone the same command succeeds, which shows that the lock alone caused
  // the refusals and that they left nothing in the way.
  EXPECT_EQ(Cli("update " + Data("A.QRW")).exit_code, 0);
}

// 139 "ñ": a name Windows takes, 278 bytes here, more than a name may have.
std::string NameTooLongHere() {
  std::string name;
  // The letter is one byte in Windows-1252, so the archive stores a name of 139 bytes; the
  // doubling to 278 comes when it is turned into UTF-8 for the file system. The conversion may
  // yield no value in general, but this letter has a code there, so it can be dereferenced.
  for (int i = 0; i < 139; ++i) name += *base::Utf8ToCp1252("ñ");
  return name;
}

TEST_F(CliCommandsTest, AnEntryWhoseNameTheSystemCannotTakeIsAskedAboutAndFailsTheUnpacking) {
  fs::create_directory(data_ / "tablas");
  test::WriteFile(data_ / "tablas" / "a.db", "tabla");
  WriteDatabaseWithEntries(data_ / "tablas", {NameTooLongHere()}, data_ / "A.QRW");

  // The order of the answers matters. Both rounds unpack to the same folder, and "continue" leaves
  // a.db in it; run first, it would spoil the check for "abort".
  for (const std::string answer : {"abort", "continue"}) {
    SCOPED_TRACE(answer);
    const Outcome unpack = Cli("unpack " + Data("A.QRW") + " " + Data("out") + " --on-error " + answer);
    // Both answers end with code 1, because either way one entry could not be unpacked.
    EXPECT_EQ(unpack.exit_code, 1) << unpack.out;
    // The text stops after the folder's separator, which leaves open how the overlong name itself
    // is printed.
    EXPECT_NE(unpack.out.find("Error : Can not create " + Data("out") + "/"), std::string::npos)
        << unpack.out;
    EXPECT_NE(unpack.out.find("¿ Desea continuar ?"), std::string::npos) << unpack.out;
    // a.db is stored before the entry with the long name. Its absence after "abort" therefore
    // shows that files unpacked before the failure are not left in the user's folder.
    EXPECT_EQ(fs::exists(data_ / "out" / "a.db"), answer == "continue");
  }
}

TEST_F(CliCommandsTest, AnUpdateOfAFileHoldingANameTheSystemCannotTakeStopsOrGoesOnAsAnswered) {
  ImportAndUnpack();
  WriteDatabaseWithEntries(data_ / "tablas", {NameTooLongHere()}, data_ / "A.QRW");
  const std::string before = test::ReadFile(data_ / "A.QRW");

  // Without --on-error the job stops at the entry that cannot be made, and the database file must
  // keep its bytes.
  const Outcome stopped = Cli("update " + Data("A.QRW"));
  EXPECT_EQ(stopped.exit_code, 1) << stopped.out;
  EXPECT_NE(stopped.out.find("Can not create"), std::string::npos) << stopped.out;
  EXPECT_EQ(stopped.out.find("correctamente"), std::string::npos) << stopped.out;
  EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "A.QRW"), before));

  const Outcome went_on = Cli("update " + Data("A.QRW") + " --on-error continue");
  // Here "continue" ends with code 0, while the unpack command gives 1 for the same answer: the
  // update goes on with the entries it could take and saves the result.
  EXPECT_EQ(went_on.exit_code, 0) << went_on.out;
  const std::size_t asked = went_on.out.find("Can not create");
  EXPECT_NE(asked, std::string::npos) << went_on.out;
  // Comparing the two positions checks the order: the user reads of the entry that failed before
  // reading that the job is done.
  EXPECT_LT(asked, went_on.out.find(app::kImported)) << went_on.out;
}

TEST_F(CliCommandsTest, EntriesWhoseNamesLeadOutsideAreLeftOutAndNamed) {
  ImportAndUnpack();
  // Two ways out of the folder: a step upwards written with the Windows separator, and an absolute
  // path. Both must be caught although a backslash is an ordinary character in a file name on this
  // system.
  WriteDatabaseWithEntries(data_ / "tablas", {"..\\fuera.db", "/tmp/fuera.db"}, data_ / "A.QRW");
  const std::string left_out = base::WithNames(app::kLeftOutEntries, {"2", "..\\fuera.db, /tmp/fuera.db"});

  const Outcome unpack = Cli("unpack " + Data("A.QRW") + " " + Data("out"));
  // Leaving such entries out is told to the user but is no failure, so the code is 0.
  EXPECT_EQ(unpack.exit_code, 0) << unpack.out;
  EXPECT_NE(unpack.out.find(left_out + "\n"), std::string::npos) << unpack.out;
  EXPECT_TRUE(fs::exists(data_ / "out" / "Nut.DB"));
  // Where "..\fuera.db" would land if its backslash were followed as a separator, starting from
  // the "out" folder.
  EXPECT_FALSE(fs::exists(data_ / "fuera.db"));

  // The updated file lacks them, and the update says so before it says it is done.
  const Outcome update = Cli("update " + Data("A.QRW"));
  EXPECT_EQ(update.exit_code, 0) << update.out;
  // The update gives the same sentence as the unpack, here behind the warning caption, so one
  // expected text serves both.
  const std::size_t said = update.out.find(std::string(app::kWarningCaption) + ": " + left_out + "\n");
  EXPECT_NE(said, std::string::npos) << update.out;
  EXPECT_LT(said, update.out.find(app::kImported)) << update.out;
}

// What a pack stopped half-way leaves: the header it starts with and part
// of its entry; and a whole file cut short.
struct CutFile {
  // Used only to tell the two cases apart in the trace of a failure.
  const char* name;
  bool unfinished;  // else cut short
};

TEST_F(CliCommandsTest, ListingOrCheckingACutFileSaysItIsDamagedOrCut) {
  fs::create_directory(data_ / "tablas");
  std::string rows;
  for (int i = 0; rows.size() < 400000; ++i) rows += "Insumo " + std::to_string(i * 7919 % 100003) + ";";
  test::WriteFile(data_ / "tablas" / "a.db", rows);
  ASSERT_EQ(Cli("pack " + Data("tablas") + " " + Data("sound.QRW")).exit_code, 0);
  const std::string sound = test::ReadFile(data_ / "sound.QRW");
  // The writer is a temporary that ends with this statement without having been given an entry.
  // The file it leaves serves as the header that an unfinished pack begins with.
  archive::ArchiveWriter(data_ / "new.QRW", {100000, true, true}, {});
  const std::string started = test::ReadFile(data_ / "new.QRW");

  for (const CutFile cut : {CutFile{"unfinished", true}, CutFile{"cut short", false}}) {
    // The unfinished case puts the starting header in place of the final one and lets the entry's
    // bytes follow at their own offset. With a header of 100 bytes and a sound file of 1000, it is
    // the header and bytes 100 to 599; the cut file is bytes 0 to 499, final header included.
    test::WriteFile(data_ / "A.QRW", cut.unfinished ? started + sound.substr(started.size(), sound.size() / 2)
                                                    : sound.substr(0, sound.size() / 2));
    for (const std::string command : {"list", "verify"}) {
      SCOPED_TRACE(std::string(cut.name) + ", " + command);
      const Outcome run = Cli(command + " " + Data("A.QRW"));
      EXPECT_EQ(run.exit_code, 1) << run.out;
      // Both kinds of damage share this beginning; the reason after the colon may differ and is
      // not checked.
      EXPECT_NE(run.out.find("El archivo " + Data("A.QRW") + " está dañado o cortado: "), std::string::npos)
          << run.out;
    }
  }
}

TEST_F(CliCommandsTest, EveryReaderGivesOneAnswerForAFileThatIsNoDatabase) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  fs::create_directory(data_ / "MIXIT");
  // One is a sound file of another format, the other a folder, which cannot be read as a file at
  // all. The same sentence is expected for both from each of the four commands, so none may let a
  // system error through instead.
  for (const std::string name : {"A.yaq", "MIXIT"}) {
    for (const std::string command : {"list", "verify", "show", "unpack"}) {
      SCOPED_TRACE(name + ", " + command);
      const std::string folder = command == "unpack" ? " " + Data("out") : "";
      const Outcome run = Cli(command + " " + Data(name) + folder);
      EXPECT_EQ(run.exit_code, 1) << run.out;
      EXPECT_NE(run.out.find("El archivo " + Data(name) + " no es un archivo de base de datos"),
                std::string::npos)
          << run.out;
    }
  }
}

TEST_F(CliCommandsTest, ListPrintsWhatTheEntriesHoldAndSaysWhenTheHeaderCountsOtherwise) {
  ImportAndUnpack();
  const Outcome sound = Cli("list " + Data("A.QRW"));
  ASSERT_EQ(sound.exit_code, 0) << sound.out;
  // The note about differing totals. It must be missing for a sound file and present for the
  // altered one, so one text is used for both checks.
  const std::string differ =
      "Los totales que declara la cabecera de " + Data("A.QRW") + " no coinciden con los de sus archivos";
  EXPECT_EQ(sound.out.find(differ), std::string::npos) << sound.out;

  // The database file's own totals, as another program might leave them.
  std::string bytes = test::ReadFile(data_ / "A.QRW");
  // The count takes four bytes, at 25 to 28, and the two sizes ten bytes each, at 29 and 39. The
  // block therefore ends at 49, where the file count used in the test of an empty database begins.
  constexpr std::size_t kTotalsOffset = 25;  // file count, size, compressed size
  // Values that no sum of sizes can give. A program that printed or converted the header's sizes
  // without testing them would betray it with these.
  const auto nan = archive::EncodeExtended(std::nan(""));
  const auto inf = archive::EncodeExtended(INFINITY);
  // The length is given because the literal contains a zero byte, at which a string made from a
  // plain C string would end.
  bytes.replace(kTotalsOffset, 4, std::string("\x01\x00\x01\xff", 4));
  bytes.replace(kTotalsOffset + 4, nan.size(), std::string(nan.begin(), nan.end()));
  bytes.replace(kTotalsOffset + 14, inf.size(), std::string(inf.begin(), inf.end()));
  test::WriteFile(data_ / "A.QRW", bytes);

  const Outcome odd = Cli("list " + Data("A.QRW"));
  EXPECT_EQ(odd.exit_code, 0) << odd.out;
  // The listing must equal the sound one with the note added at its end. The printed totals thus
  // come from the entries, and nothing of the altered header reaches the output.
  EXPECT_EQ(odd.out, sound.out + differ + "\n");
}

TEST_F(CliCommandsTest, PackOfMoreFilesThanADatabaseHoldsIsRefusedBeforeWriting) {
  fs::create_directory(data_ / "tablas");
  // The loop includes its upper bound, so it makes 4097 files, t0.db to t4096.db. They are empty
  // because only their number counts.
  for (int i = 0; i <= 4096; ++i) test::WriteFile(data_ / "tablas" / ("t" + std::to_string(i) + ".db"), "");
  fs::create_directory(data_ / "salida");

  const Outcome pack = Cli("pack " + Data("tablas") + " " + Data("salida/A.QRW"));

  EXPECT_EQ(pack.exit_code, 1) << pack.out;
  EXPECT_NE(pack.out.find("La carpeta " + Data("tablas") + " tiene más archivos de los que puede tener"),
            std::string::npos)
      << pack.out;
  // The folder was made empty beforehand, so this rules out a pending file or a lock file as much
  // as a database cut short.
  EXPECT_TRUE(fs::is_empty(data_ / "salida"));
}

// Seen from outside the program: strace names each synced file by its path.
// Empty when the command failed.
std::string SyncsOf(const test::ScratchDir& home, const std::string& args, const std::string& trace) {
  // The sanitizer build's leak checker cannot run under a tracer.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 TRAVESA_HOME=" + home.path().string() +
                              " strace -f -y -qq -e trace=fsync -o " + trace +
                              " " TRAVESA_BIN_DIR "/travesa-cli " + args + " >/dev/null 2>&1";
  // strace ends with the exit code of the program it traced, so a job that failed gives the empty
  // string just as a tracer that could not start does.
  if (std::system(command.c_str()) != 0) return {};
  return test::ReadFile(trace);
}

// Asking for the version traces nothing; the shell gives a non-zero code when it does not find the
// command.
bool StraceInstalled() { return std::system("strace -V >/dev/null 2>&1") == 0; }

TEST_F(CliCommandsTest, TheDatabaseFileAndItsFolderAreOnTheDiskBeforeTheJobEnds) {
  if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed";
  test::WriteYaqFile(Data("A.yaq"), "A");
  // The trace is kept in home_, away from the folder whose syncs are being looked for.
  const std::string syncs = SyncsOf(home_, "import-yaq " + Data("A.yaq"), (home_ / "syncs.txt").string());
  // Empty means either that the job failed or that it synced nothing at all; the checks below
  // would be pointless in both cases.
  ASSERT_FALSE(syncs.empty());
  // The file is written under a pending name beside its own and moved into place.
  const std::size_t file_synced = syncs.find("<" + Data("~A.QRW."));
  EXPECT_NE(file_synced, std::string::npos) << syncs;
  // The search starts at the file's own sync, so the folder's must come later. Moving a file into
  // place changes the folder, and a sync of it made before the move would not cover the new name.
  // The closing bracket keeps paths of files inside the folder from matching.
  EXPECT_NE(syncs.find("<" + data_.path().string() + ">", file_synced), std::string::npos) << syncs;
  // The working folder below the program's folder is scratch: only the file the user keeps is synced.
  EXPECT_EQ(syncs.find("<" + home_.path().string()), std::string::npos) << syncs;
}

TEST_F(CliCommandsTest, ACommandOnAFolderOfTablesTheUserKeepsSyncsItBeforeItEnds) {
  if (!StraceInstalled()) GTEST_SKIP() << "strace is not installed";
  const std::string syncs = SyncsOf(home_, "new-db " + Data("tablas"), (home_ / "syncs.txt").string());
  ASSERT_FALSE(syncs.empty());
  // Here the tables themselves are what the user keeps, so they are looked for under their final
  // names. One table stands for the rest, and the folder must again be synced after it.
  const std::size_t table_synced = syncs.find("<" + Data("tablas/Ins.DB") + ">");
  EXPECT_NE(table_synced, std::string::npos) << syncs;
  EXPECT_NE(syncs.find("<" + Data("tablas") + ">", table_synced), std::string::npos) << syncs;
}

TEST_F(CliCommandsTest, ImportsOfFilesWithOneNameRunAtOnceEachWriteAWholeDatabase) {
  // The jobs share one program folder and have sources of the same name, so they contend for
  // working folders for a "granja.QRW" at the same moment. Only the output folders differ.
  constexpr int kJobs = 6;
  std::string jobs;
  for (int i = 0; i < kJobs; ++i) {
    const std::string folder = Data("f" + std::to_string(i));
    fs::create_directory(folder);
    test::WriteYaqFile(folder + "/granja.yaq", "A");
    // The ampersand puts each job in the background, and $! is the process id of the job just
    // started, collected in pids so that each can be waited for by itself.
    jobs += "TRAVESA_HOME=" + home_.path().string() + " " TRAVESA_BIN_DIR "/travesa-cli import-yaq " +
            folder + "/granja.yaq >" + folder + "/out.txt 2>&1 & pids=\"$pids $!\"; ";
  }
  // Every job's exit code counts: the shell's is 1 when one of them failed.
  const std::string command =
      "pids=; " + jobs + "failed=0; for p in $pids; do wait $p || failed=1; done; exit $failed";
  // The single quotes keep the shell that std::system starts from expanding $pids, $! and $p,
  // which bash has to do as the jobs start. The command itself must therefore contain no single
  // quote.
  EXPECT_EQ(std::system(("bash -c '" + command + "'").c_str()), 0);

  // "N archivos, M bytes;": how many files the database holds and their size.
  const auto totals = [](const std::string& listing) {
    // Goes from the last " archivos" back to the start of its line, then takes the text up to the
    // semicolon. With the line break at 10 and the semicolon at 34, that is 34 - 10 - 1 = 23
    // characters, as in "12 archivos, 3456 bytes".
    const std::size_t line = listing.rfind('\n', listing.rfind(" archivos"));
    return listing.substr(line + 1, listing.find(';', line) - line - 1);
  };
  const Outcome reference = Cli("list " + Data("f0") + "/granja.QRW");
  ASSERT_EQ(reference.exit_code, 0) << reference.out;
  for (int i = 0; i < kJobs; ++i) {
    const std::string folder = Data("f" + std::to_string(i));
    SCOPED_TRACE(folder);
    // Shows the job's own output on failure, since the jobs wrote to files and not to the test.
    EXPECT_EQ(Cli("verify " + folder + "/granja.QRW").exit_code, 0) << test::ReadFile(folder + "/out.txt");
    const Outcome listed = Cli("list " + folder + "/granja.QRW");
    // The sources have the same content, so a database that lost or mixed in tables from another
    // job would show a different count or size.
    EXPECT_EQ(totals(listed.out), totals(reference.out));
  }
}

TEST_F(CliCommandsTest, UpdateKeepsTheKindOfTheFileItReadsAndNamesTheFileItWrote) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  // The extension is given in lower case, and the checks below expect the file to keep exactly
  // that name.
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq") + " -o " + Data("X.qrv")).exit_code, 0);
  const std::string before = test::ReadFile(data_ / "X.qrv");

  const Outcome update = Cli("update " + Data("X.qrv"));

  EXPECT_EQ(update.exit_code, 0) << update.out;
  EXPECT_NE(update.out.find(Data("X.qrv") + "\n"), std::string::npos) << update.out;
  // An update that fell back to the usual extension would leave this second file beside the one it
  // read.
  EXPECT_FALSE(fs::exists(data_ / "X.QRW"));
  // The file as it was before the update has to be in the backup byte for byte.
  EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "X.bkp"), before));
  EXPECT_EQ(Cli("verify " + Data("X.qrv")).exit_code, 0);
}

// "X.QRW" and "X.QRV" share the backup name "X.bkp" by the extension rule;
// a folder typed with a final separator gives ".QRW", whose backup is ".bkp".
TEST_F(CliCommandsTest, ABackupNeverTakesTheBackupOfAnotherDatabaseFile) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq") + " -o " + Data("X.QRW")).exit_code, 0);
  // The second import replaces the X.QRW of the first, and only then is there an X.bkp to protect.
  ASSERT_EQ(Cli("import-yaq " + Data("A.yaq") + " -o " + Data("X.QRW")).exit_code, 0);
  const std::string quorel_backup = test::ReadFile(data_ / "X.bkp");
  // Reads X.QRW and writes X.QRV, which did not exist before; the file is kept in memory because
  // the next run must back it up.
  ASSERT_EQ(Cli("update " + Data("X.QRW") + " --vardel").exit_code, 0);
  const std::string vardel_file = test::ReadFile(data_ / "X.QRV");

  // Now X.QRV exists and needs a backup, but X.bkp already belongs to X.QRW. The copy has to go to
  // "X.QRV.bkp" instead, and the user is told of it.
  const Outcome again = Cli("update " + Data("X.QRW") + " --vardel");

  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "X.bkp"), quorel_backup));
  EXPECT_TRUE(test::SameBytes(test::ReadFile(data_ / "X.QRV.bkp"), vardel_file));
  EXPECT_NE(
      again.out.find("La copia de seguridad de " + Data("X.QRV") + " se guarda como " + Data("X.QRV.bkp") +
                     ", para no reemplazar la de " + Data("X.QRW") + " (" + Data("X.bkp") + ")."),
      std::string::npos)
      << again.out;

  test::WriteMixitSample(data_ / "MIXIT");
  // The first round creates the ".QRW" and the second replaces it, which makes the backup.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Cli("import-mixit " + Data("MIXIT/")).exit_code, 0);
  EXPECT_TRUE(fs::exists(data_ / "MIXIT" / ".bkp"));
  // No other database file has a claim on ".bkp" here, so the longer name must not be used.
  EXPECT_FALSE(fs::exists(data_ / "MIXIT" / ".QRW.bkp"));
}

// Every name up to 255 bytes, the most a file system takes: its pending
// file, lock file, working folder and backup are named to fit.
TEST_F(CliCommandsTest, ANameAsLongAsTheSystemTakesIsWrittenAndReplaced) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  for (const std::size_t length : {242u, 250u, 255u}) {
    SCOPED_TRACE(length);
    // Four characters go to the extension, so 255 gives 251 letters and ".QRW". Merely putting a
    // "~" in front of that for the pending file would make 256 bytes, one too many.
    const std::string name = std::string(length - 4, 'n') + ".QRW";
    // The first round creates the file; the second replaces it, so the backup name is tried as
    // well.
    for (int i = 0; i < 2; ++i) {
      const Outcome run = Cli("import-yaq " + Data("A.yaq") + " -o " + Data(name));
      EXPECT_EQ(run.exit_code, 0) << run.out;
    }
    EXPECT_EQ(Cli("verify " + Data(name)).exit_code, 0);
    EXPECT_TRUE(fs::exists(data_ / (std::string(length - 4, 'n') + ".bkp")));
  }
  // Pending files have names that begin with "~"; none may be left beside the finished databases.
  for (const auto& entry : fs::directory_iterator(data_.path()))
    EXPECT_NE(entry.path().filename().string()[0], '~') << entry.path();
}

TEST_F(CliCommandsTest, AMissingOutputFolderIsMade) {
  test::WriteYaqFile(Data("A.yaq"), "A");
  // With a single source -o can name the database file itself, and the folders above it are made.
  const Outcome run = Cli("import-yaq " + Data("A.yaq") + " -o " + Data("nueva/sub/X.QRW"));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Cli("verify " + Data("nueva/sub/X.QRW")).exit_code, 0);
}

TEST_F(CliCommandsTest, AReadOnlyFolderIsSaidToBeOneOfTheFileToCreate) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  test::WriteYaqFile(Data("A.yaq"), "A");
  fs::create_directory(data_ / "solo");
  // Without the write permission the folder can still be listed and entered, so the failure comes
  // only when a file is to be created in it.
  fs::permissions(data_ / "solo", fs::perms::owner_read | fs::perms::owner_exec);
  const Outcome run = Cli("import-yaq " + Data("A.yaq") + " -o " + Data("solo/X.QRW"));
  // Given back before the first check, so that the scratch folder can be cleared whatever the
  // checks find.
  fs::permissions(data_ / "solo", fs::perms::owner_all);
  EXPECT_EQ(run.exit_code, 1);
  // The message must name the file the user asked for, and not the pending name under which
  // writing starts.
  EXPECT_NE(run.out.find("Can not create " + Data("solo/X.QRW") + ": permiso denegado"), std::string::npos)
      << run.out;
}

// A file system of its own, small, in a mount namespace of the test's
// (where the kernel lets an ordinary user make one).
bool SmallFileSystemsAvailable() { return std::system("unshare -rm true >/dev/null 2>&1") == 0; }

// One way of running out of room: where the small file system is mounted, how small it is, and how
// the failure must be worded.
struct FullDiskCase {
  // Becomes part of the test's name, for which googletest takes only letters, digits and
  // underscores.
  const char* name;
  bool program_folder;  // the program's folder is full, else the output's
  const char* options;  // of the tmpfs mounted there
  const char* said;     // what the job says, before the name of the file it failed on
};

// Joins the fixture to the cases, so each one runs with fresh scratch folders.
class FullDisks : public CliCommandsTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisks, SayTheDiskIsFull) {
  if (!SmallFileSystemsAvailable()) GTEST_SKIP() << "no mount namespaces here";
  const FullDiskCase& c = GetParam();
  test::WriteYaqFile(Data("A.yaq"), "A");
  fs::create_directory(data_ / "disco");
  const std::string full = c.program_folder ? home_.path().string() : Data("disco");
  const std::string output = Data("disco/X.QRW");
  // The mount exists only for the shell inside unshare and what it starts, and goes away with
  // them, so nothing has to be unmounted. exec puts the program in the shell's place, and its exit
  // code is the one that comes back.
  const Outcome run =
      Shell("unshare -rm sh -c 'mount -t tmpfs -o " + std::string(c.options) + " none " + full +
            " && exec " TRAVESA_BIN_DIR "/travesa-cli import-yaq " + Data("A.yaq") + " -o " + output + "'");

  EXPECT_EQ(run.exit_code, 1) << run.out;
  // With the program's folder full, the failing file is somewhere below it, so the text stops
  // after a quotation mark and the folder. Otherwise the output file is expected by its full name,
  // without a quotation mark.
  EXPECT_NE(run.out.find(c.said + (c.program_folder ? "\"" + full : output)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(": no queda espacio en el disco"), std::string::npos) << run.out;
  // A file that cannot be written must not be explained as being in use by another process when
  // the disk is what failed.
  EXPECT_EQ(run.out.find("en uso"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("usado por otro proceso"), std::string::npos) << run.out;
}

// Four kilobytes let files be created but not filled. With two inodes there is room for data, but
// the root folder takes one and a single file the other, so creating fails instead of writing;
// hence the different words expected. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDisks,
    ::testing::Values(FullDiskCase{"OutputFolderFull", false, "size=4k", "Error al escribir "},
                      FullDiskCase{"OutputFolderWithoutInodes", false, "size=1m,nr_inodes=2",
                                   "Can not create "},
                      FullDiskCase{"ProgramFolderFull", true, "size=4k", "No se pudo escribir "}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace travesa::app
