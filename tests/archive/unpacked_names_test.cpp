// What unpacking makes of each stored name: a name the file system cannot
// take fails as a file and is asked about, a folder entry makes its folder,
// and a name that would leave the folder is left out and told.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "archive/errors.h"
#include "archive/messages.h"
#include "archive_fixture.h"
#include "base/cp1252.h"
#include "base/file.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "testing/same_bytes.h"

namespace travesa::archive::test {
namespace {

namespace fs = std::filesystem;
using travesa::test::ReadFile;
using travesa::test::SameBytes;
using travesa::test::ScratchDir;
using travesa::test::WriteFile;

// Where an entry's flags sit after its name.
constexpr std::size_t kFlagsAfterName = 24;

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A database file holding "a.db", then each of `names` (Windows-1252) with
// its index as its bytes, then "z.db". Entries listed in `folder_flagged`
// carry the folder flag, as another writer marks an empty folder.
void WriteDatabaseFile(const ScratchDir& dir, const std::vector<std::string>& names,
                       const std::vector<std::string>& folder_flagged = {}) {
  fs::create_directories(dir / "in");
  WriteFile(dir / "in" / "a.db", "primera");
  WriteFile(dir / "in" / "z.db", "ultima");
  {
    ArchiveWriter inner(dir / "inner.arc", {100000, false, false}, OnTestThreads());
    inner.AddFile(dir / "in" / "a.db", "a.db");
    for (std::size_t i = 0; i < names.size(); ++i) {
      const fs::path source = dir / "in" / ("f" + std::to_string(i));
      WriteFile(source, std::to_string(i));
      inner.AddFile(source, names[i]);
    }
    inner.AddFile(dir / "in" / "z.db", "z.db");
  }
  std::string bytes = ReadFile(dir / "inner.arc");
  for (const auto& raw : ReadRawEntries(bytes)) {
    for (const auto& name : folder_flagged)
      if (raw.entry.Name == name)
        bytes[static_cast<std::size_t>(raw.entry.Offset) + 4 + name.size() + kFlagsAfterName] =
            static_cast<char>(EntryFlag::kFolder | EntryFlag::kComplete);
  }
  WriteFile(dir / "inner.arc", bytes);
  ArchiveWriter(dir / "db.qrw", {100000, true, true}, OnTestThreads())
      .AddFile(dir / "inner.arc", "inner.arc");
}

struct LongNameCase {
  const char* name;
  std::string stored;  // Windows-1252
};

void PrintTo(const LongNameCase& c, std::ostream* out) { *out << c.name; }

std::vector<LongNameCase> LongNameCases() {
  // 139 "ñ" are 139 characters on Windows, 278 bytes in UTF-8.
  return {{"LongerInUtf8", Repeated(*base::Utf8ToCp1252("ñ"), 139)},
          {"LongerThanAnySystemTakes", Repeated("a", 300) + ".db"},
          {"InAFolderOfALongName", Repeated("b", 300) + "\\c.db"}};
}

// Whether the file system under `folder` takes the stored name: Windows
// takes 139 "ñ", a file system of UTF-8 names (Wine's too) does not.
bool FileSystemTakes(const fs::path& folder, const std::string& stored) {
  std::string name = base::Cp1252ToUtf8(stored);
  std::replace(name.begin(), name.end(), '\\', '/');
  const fs::path path = folder / "probe" / base::Utf8Path(name);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const bool taken = !error && base::File::Open(path, base::File::Mode::kCreateNew, error) != nullptr;
  fs::remove_all(folder / "probe", error);
  return taken;
}

class NamesTheFileSystemCannotTake : public testing::TestWithParam<LongNameCase> {};

TEST_P(NamesTheFileSystemCannotTake, FailAsAFileAndTheAnswerDecides) {
  const LongNameCase& c = GetParam();
  for (const FailedFileDecision answer : {FailedFileDecision::kContinue, FailedFileDecision::kAbort}) {
    ScratchDir dir;
    WriteDatabaseFile(dir, {c.stored});
    ScriptedQuestion question({answer});
    bool aborted = false;
    try {
      DatabaseFile(dir / "db.qrw", question.Callbacks()).UnpackInto(dir / "out");
    } catch (const Aborted&) {
      aborted = true;
    }
    if (FileSystemTakes(dir.path(), c.stored)) {
      EXPECT_TRUE(question.asked().empty());
      EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / base::Utf8Path(base::Cp1252ToUtf8(c.stored))), "0"));
      continue;
    }
    ASSERT_EQ(question.asked().size(), 1u);
    EXPECT_EQ(question.asked()[0].file, c.stored);
    EXPECT_TRUE(question.asked()[0].message.starts_with("Can not create ")) << question.asked()[0].message;
    EXPECT_EQ(aborted, answer == FailedFileDecision::kAbort);
    if (answer == FailedFileDecision::kContinue) {
      EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "a.db"), "primera"));
      EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "z.db"), "ultima"));
    } else {
      EXPECT_FALSE(fs::exists(dir / "out"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Names, NamesTheFileSystemCannotTake, testing::ValuesIn(LongNameCases()),
                         [](const testing::TestParamInfo<LongNameCase>& info) { return info.param.name; });

TEST(FolderEntries, MakeTheirFoldersFlaggedOrNot) {
  ScratchDir dir;
  WriteDatabaseFile(dir, {"vacia\\.", "sub\\honda\\.", "marcada"}, {"marcada"});
  fs::create_directories(dir / "out");

  EXPECT_TRUE(Unpack(dir / "db.qrw", dir / "out").empty());

  for (const char* folder : {"vacia", "sub/honda", "marcada"}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(fs::is_directory(dir / "out" / folder));
    EXPECT_TRUE(fs::is_empty(dir / "out" / folder));
  }
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "z.db"), "ultima"));
}

TEST(LeftOutNames, AreToldOneByOneAndNothingIsAsked) {
  ScratchDir dir;
  const std::vector<std::string> unsafe = {"..\\fuera.db", "sub\\..\\..\\fuera2.db", "/tmp/fuera3.db", "..",
                                           "\\."};
  std::vector<std::string> names = unsafe;
  names.insert(names.begin() + 2, "C:\\dentro.db");  // the drive is dropped: it stays inside
  WriteDatabaseFile(dir, names);
  ScriptedQuestion question;
  RunCallbacks callbacks = question.Callbacks();
  std::vector<std::string> left_out;
  callbacks.on_left_out = [&](const FileEntry& entry) { left_out.push_back(entry.Name); };

  DatabaseFile(dir / "db.qrw", callbacks).UnpackInto(dir / "out");

  EXPECT_EQ(left_out, unsafe);
  EXPECT_TRUE(question.asked().empty());
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "dentro.db"), "2"));
  EXPECT_TRUE(SameBytes(ReadFile(dir / "out" / "z.db"), "ultima"));
  EXPECT_FALSE(fs::exists(dir / "fuera.db"));
}

}  // namespace
}  // namespace travesa::archive::test
