// The rules around a run: required names, files that fail or vanish, and
// the temporary file an inner archive lives in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/errors.h"
#include "archive/messages.h"
#include "archive/temp_file.h"
#include "archive_fixture.h"
#include "base/message_text.h"

namespace travesa::archive::test {
namespace {

namespace fs = std::filesystem;
using travesa::test::ScratchDir;
using travesa::test::WriteFile;

TEST(RunSettings, MissingNamesAreRefusedWithTheirTexts) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  // An empty archive name is refused with the same text whether a folder is being packed or, as on
  // the next line, a database file is being opened.
  EXPECT_EQ(MessageOf([&] { Pack(dir / "in", ""); }), "\"TDbArchive\" necesita la propiedad \"FileName\"");
  EXPECT_EQ(MessageOf([&] { DatabaseFile("", OnTestThreads()); }),
            "\"TDbArchive\" necesita la propiedad \"FileName\"");
  // A real archive has to exist first: with it in place, the refusal that follows comes from the
  // empty extraction folder and not from a file that cannot be opened.
  ASSERT_TRUE(Pack(dir / "in", dir / "db.qrw"));
  EXPECT_EQ(MessageOf([&] { DatabaseFile(dir / "db.qrw", OnTestThreads()).UnpackInto(""); }),
            "Es necesario la trayectoria de extracción (property ExtractPath)");
  // A name with no folder part leaves no directory to create, and the refusal speaks of the
  // directory, not of the file name.
  EXPECT_EQ(MessageOf([&] { Pack(dir / "in", "bare.qrw"); }), "No puedo crear el directorio");
}

TEST(RunSettings, OpeningAMissingFileCreatesNothing) {
  ScratchDir dir;
  // The parent folder is missing too, so the check at the end would notice an open that prepared
  // the path before failing.
  const fs::path missing = dir / "sub" / "db.qrw";
  EXPECT_EQ(MessageOf([&] { DatabaseFile(missing.string(), OnTestThreads()); }),
            "Can not open " + missing.string() + ": no existe el archivo o la carpeta");
  EXPECT_FALSE(fs::exists(dir / "sub"));
}

TEST(FailedFiles, FileVanishingBeforeItsTurnEndsTheFolder) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  for (const char* name : {"a", "b", "c"}) WriteFile(dir / "in" / name, name);
  bool removed = false;
  // The first block written: the file being added is open already, the
  // others vanish before their turn.
  const RunCallbacks callbacks{[&](int percent) {
                                 // A report of 0 can come before a block is written, so it must
                                 // not trigger the removal; the flag then keeps later reports from
                                 // repeating it.
                                 if (percent == 0 || removed) return;
                                 removed = true;
                                 // The order in which a folder is listed is not fixed, so the test
                                 // cannot know which file is open. Removing all three makes the
                                 // other two vanish whichever comes first.
                                 for (const char* name : {"a", "b", "c"}) fs::remove(dir / "in" / name);
                               },
                               {},
                               {},
                               TestThreads()};
  {
    // The inner scope destroys the writer before the reader opens the same file.
    ArchiveWriter writer(dir / "a.arc", kPlainLayout, callbacks);
    EXPECT_FALSE(writer.AddFolder(dir / "in"));
  }
  // One entry remains, the file that was open when the names went; the false result above covers
  // the rest of the folder.
  EXPECT_EQ(ArchiveReader(dir / "a.arc", OnTestThreads()).List().size(), 1u);
}

TEST(FailedFiles, ContinueSkipsTheFileAndAsksAgainForTheNext) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  // U+65E5 has no place in Windows-1252, so this file fails for its name and not for its content.
  WriteFile(dir / "in" / u8"\u65e5", "x");
  WriteFile(dir / "in" / "b", "b");
  ScriptedQuestion question({FailedFileDecision::kContinue});
  ASSERT_TRUE(DatabaseFile::Pack(dir / "in", dir / "db.qrw", question.Callbacks()));
  EXPECT_EQ(question.asked().size(), 1u);
  // The skipped file is not counted: of the two in the folder, "b" alone is in the header.
  EXPECT_EQ(DatabaseFile(dir / "db.qrw", OnTestThreads()).InnerHeader().ArchiveInfo.FileCount, 1);
}

// Packing a folder that holds still is one run, the inner archive being
// compressed as it is made; unpacking is one more. Each starts before it
// reports its first progress.
TEST(RunStart, IsCalledAtTheStartOfEachRun) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / "a", "a");
  // Progress and starts go into one list so that their order relative to each other can be
  // checked.
  std::vector<std::string> events;
  const RunCallbacks callbacks{[&](int percent) { events.push_back(std::to_string(percent)); },
                               {},
                               [&] { events.push_back("start"); },
                               TestThreads()};
  // Gives the event right after each start, or an empty text when a start comes last. For example
  // start, 0, 50, 100 gives {"0"}; a second run would add a second element, so one comparison
  // checks both the number of runs and that each begins its reports at 0.
  auto starts = [&] {
    std::vector<std::string> following;
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i] == "start") following.push_back(i + 1 < events.size() ? events[i + 1] : "");
    return following;
  };

  ASSERT_TRUE(DatabaseFile::Pack(dir / "in", dir / "db.qrw", callbacks));
  EXPECT_EQ(events.front(), "start");
  EXPECT_EQ(starts(), (std::vector<std::string>{"0"}));

  // The callbacks still write into this same list, so the packing's events must go before the
  // unpacking is measured.
  events.clear();
  DatabaseFile database(dir / "db.qrw", callbacks);
  database.UnpackInto(dir / "out");
  EXPECT_EQ(events.front(), "start");
  // The inner archive is read as it is inflated: one run.
  EXPECT_EQ(starts(), (std::vector<std::string>{"0"}));
}

TEST(FailedFiles, AbortStopsWithTheFilesMessageAndLeavesNoFile) {
  ScratchDir dir;
  fs::create_directory(dir / "in");
  WriteFile(dir / "in" / u8"\u65e5", "x");
  ScriptedQuestion question({FailedFileDecision::kAbort});
  try {
    DatabaseFile::Pack(dir / "in", dir / "db.qrw", question.Callbacks());
    // Reached when packing returns normally, which would otherwise let the test pass without
    // checking the message.
    FAIL() << "packed";
  } catch (const Aborted& error) {
    // The name that cannot be stored is still shown whole: the three bytes at the end are U+65E5
    // in UTF-8.
    EXPECT_EQ(std::string(error.what()),
              "El nombre del archivo no puede guardarse en el archivo: \xE6\x97\xA5");
  }
  EXPECT_FALSE(fs::exists(dir / "db.qrw"));
}

TEST(TempFile, IsANewPrivateFileInTheTemporaryFolderUntilItGoes) {
  ScratchDir dir;
  TempFolderOverride temp_folder(dir / "tmp");
  // Declared outside the scope so that the path can still be checked once both files are gone.
  std::string path;
  {
    const TempFile first;
    // Two files alive at once, so their names have to differ.
    const TempFile second;
    path = first.Path();
    EXPECT_NE(first.Path(), second.Path());
    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(name.starts_with("~Archiv-")) << name;
    EXPECT_TRUE(name.ends_with(".tmp")) << name;
    // The prefix takes 8 characters and the ending 4, so what lies between is size - 12 long:
    // "~Archiv-1A2B.tmp" has 16 characters and gives "1A2B".
    const std::string hex = name.substr(8, name.size() - 12);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    EXPECT_EQ(fs::path(path).parent_path(), dir / "tmp");
    EXPECT_EQ(fs::file_size(path), 0u);
#ifndef _WIN32  // Windows keeps the temporary folder's access list instead
    // The mask keeps just the read, write and execute bits, which must be 0600: nothing for the
    // group or others.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(MessageTexts, TheFileNameFillsThePlaceholder) {
  EXPECT_EQ(base::WithName(messages::kCannotOpenFile, "/x/db.qrw"), "Can not open /x/db.qrw");
  EXPECT_EQ(base::WithName(messages::kBadSignature, "a.qrw"),
            "Firma Erronea: el archivo \"a.qrw\" no es valido");
  // This text has no placeholder, so it comes back unchanged and the name is dropped.
  EXPECT_EQ(base::WithName(messages::kBadCrc, "a.qrw"), messages::kBadCrc);
}

}  // namespace
}  // namespace travesa::archive::test
