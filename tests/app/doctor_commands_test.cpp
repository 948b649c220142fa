// travesa-cli check and repair run as the program itself: their exit codes,
// what they print and write, and that pxlib and the update read the copy.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "archive/archive.h"
#include "samples/yaq_writer.h"
#include "sound_database.h"
#include "targetdb/schema.h"
#include "testing/command_output.h"
#include "testing/pxlib_reader.h"
#include "testing/scratch_dir.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

using Outcome = test::CommandOutput;

// Each test runs the built program in a shell and judges it by exit code, standard output and the
// files left behind. The three scratch folders keep the program's home, its temporary files and
// the test's data apart, so each can be inspected alone.
class DoctorCommandsTest : public ::testing::Test {
 protected:
  // Runs travesa-cli with arguments that need no quoting (scratch paths),
  // its temporary folders in a scratch folder of their own.
  Outcome Cli(const std::string& args) {
    // TRAVESA_BIN_DIR is a string literal joined to its neighbours. Standard error is dropped, so
    // Outcome::out holds only what goes to standard output.
    const std::string command = "TRAVESA_HOME=" + home_.path().string() + " TMPDIR=" + temp_.path().string() +
                                " " TRAVESA_BIN_DIR "/travesa-cli " + args + " 2>/dev/null";
    return test::RunCommand(command);
  }
  std::string Data(const std::string& name) const { return (data_ / name).string(); }

  // "A.QRW" with Val.DB's third block damaged, its checksums mended.
  void WriteDamagedFile() {
    test::MakeSoundFolder(data_ / "tablas");
    test::SetU16(data_ / "tablas" / targetdb::kValFile, test::kThirdBlockAt + 4, 0x7FFF);
    archive::DatabaseFile::Pack(data_ / "tablas", data_ / "A.QRW", {});
    // Leaves A.QRW alone in data_, which the file count in the check test relies on.
    fs::remove_all(data_ / "tablas");
  }
  // Counts direct entries only; a subfolder counts as one.
  std::size_t FilesIn(const fs::path& folder) const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  test::ScratchDir home_;
  test::ScratchDir temp_;
  test::ScratchDir data_;
};

TEST_F(DoctorCommandsTest, CheckSaysEachFindingOnItsLineAndWritesNothing) {
  WriteDamagedFile();
  const Outcome check = Cli("check " + Data("A.QRW"));
  EXPECT_EQ(check.exit_code, 1);
  // Blocks are counted from 1 in the message, so 3 is the block WriteDamagedFile damaged.
  EXPECT_NE(check.out.find("el bloque 3 está dañado: se pierden sus registros"), std::string::npos)
      << check.out;
  // Only A.QRW is left in data_, and the command has emptied its temporary folder.
  EXPECT_EQ(FilesIn(data_.path()), 1u);
  EXPECT_EQ(FilesIn(temp_.path()), 0u);

  // parse throws on anything but JSON, so with --json no other text may reach standard output.
  const auto json = nlohmann::json::parse(Cli("check --json " + Data("A.QRW")).out);
  EXPECT_FALSE(json["sound"].get<bool>());
  EXPECT_EQ(json["findings"][0]["kind"], "records-lost");
  EXPECT_EQ(json["findings"][0]["severity"], 0);
}

// The steps build on each other: the repair that writes B.QRW supplies the input of the last two.
// Here 2 means the command could not be carried out, 1 that damage or loss was found, 0 neither.
TEST_F(DoctorCommandsTest, ExitCodesSayWhatWasFound) {
  WriteDamagedFile();
  EXPECT_EQ(Cli("check " + Data("none.QRW")).exit_code, 2);
  EXPECT_EQ(Cli("check").exit_code, 2);
  EXPECT_EQ(Cli("repair " + Data("A.QRW")).exit_code, 2);
  EXPECT_EQ(Cli("repair " + Data("A.QRW") + " -o " + Data("A.QRW")).exit_code, 2);  // exists
  EXPECT_EQ(Cli("repair " + Data("A.QRW") + " -o " + Data("B.QRW")).exit_code, 1);  // a block lost
  EXPECT_EQ(Cli("check " + Data("B.QRW")).exit_code, 0);
  EXPECT_EQ(Cli("repair " + Data("B.QRW") + " -o " + Data("C.QRW")).exit_code, 0);  // nothing lost
}

TEST_F(DoctorCommandsTest, TheRepairedCopyReadsInPxlibAndUpdates) {
  WriteDamagedFile();
  const Outcome repair =
      Cli("repair " + Data("A.QRW") + " -o " + Data("B.QRW") + " --report " + Data("informe.txt"));
  ASSERT_EQ(repair.exit_code, 1);
  // The report file holds the same bytes as the printed text.
  EXPECT_EQ(test::ReadFile(data_ / "informe.txt"), repair.out);
  // The damaged block held 127 of the 1000 rows, which leaves 873.
  EXPECT_NE(repair.out.find("Tabla \"Val.DB\": 873 registros conservados, 127 perdidos."), std::string::npos)
      << repair.out;

  archive::DatabaseFile(data_ / "B.QRW", {}).UnpackInto(data_ / "reparada");
  paradox::Database tables;
  tables.Open(data_ / "reparada", /*read_only=*/true);
  for (const auto& table : targetdb::QuorelTables()) {
    const fs::path db = data_ / "reparada" / table.file_name;
    // The primary index sits beside its table under the same stem, as Val.PX does for Val.DB; a
    // table without one is read alone.
    const fs::path px = db.parent_path() / (db.stem().string() + ".PX");
    const auto seen = fs::exists(px) ? test::ReadTableWithPxlib(db, px) : test::ReadTableWithPxlib(db);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(seen.errors.empty()) << table.file_name << ": " << seen.errors.front();
    EXPECT_EQ(static_cast<std::size_t>(seen.record_count), tables.OpenTable(table.file_name).RecordCount())
        << table.file_name;
  }
  // Works on the packed B.QRW, not on the folder unpacked above.
  EXPECT_EQ(Cli("update " + Data("B.QRW")).exit_code, 0);
}

// A legacy file cut inside its second category, as the salvage reads it.
std::string CutYaqBytes() {
  test::YaqFixture f;
  // The hex escapes are single-byte accented letters; each ends at the next character because n
  // and z are not hex digits.
  f.nutrientes = {{"Precio", "$/t", 7}, {"Materia seca", "%", 9}, {"Prote\xEDna", "%", 12}};
  f.insumos = {{"Ma\xEDz", 2, 40, {{9, 88.0}, {12, 8.5}}}};
  legacy::CategoriaItem vacas;
  vacas.Codigo = 1;
  vacas.Nombre = "Vacas lecheras";
  vacas.PriceNutrient = 7;
  vacas.DryMatterNutrient = 9;
  legacy::CategoriaItem cerdos = vacas;
  cerdos.Codigo = 2;
  cerdos.Nombre = "Cerdos";
  f.categorias = {vacas, cerdos};
  f.default_categoria = 1;
  const test::YaqWriter w = test::WriteYaq(f);
  // Index 1 is the second such tag, counted from 0. Keeping three bytes from its start leaves the
  // first category whole and the second broken off.
  return w.bytes().substr(0, w.TagOffset(1034, 1) + 3);
}

TEST_F(DoctorCommandsTest, ImportYaqSalvageImportsWhatWasReadBeforeTheCut) {
  test::WriteFile(data_ / "A.yaq", CutYaqBytes());
  EXPECT_EQ(Cli("import-yaq " + Data("A.yaq")).exit_code, 1);
  // Must come before the salvage, which writes this very file.
  EXPECT_FALSE(fs::exists(data_ / "A.QRW"));

  const Outcome salvaged = Cli("import-yaq --salvage " + Data("A.yaq"));
  // Unlike repair with a loss, a salvage that stopped early still exits with 0; the text tells
  // where it stopped.
  EXPECT_EQ(salvaged.exit_code, 0) << salvaged.out;
  EXPECT_NE(salvaged.out.find("se detuvo en el byte"), std::string::npos) << salvaged.out;
  EXPECT_NE(salvaged.out.find("en el registro \"Categoria\""), std::string::npos) << salvaged.out;
  // Of the two categories written only the first was complete, so one is imported.
  EXPECT_NE(salvaged.out.find("3 nutrientes, 1 insumos y 1 categorías"), std::string::npos) << salvaged.out;
  EXPECT_EQ(Cli("check " + Data("A.QRW")).exit_code, 0);
}

}  // namespace
}  // namespace travesa::app
