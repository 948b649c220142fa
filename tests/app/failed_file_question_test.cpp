// The error question about a file the archive could not pack or unpack.

#include "app/failed_file_question.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace travesa::app {
namespace {

class AnsweringUi : public app::Ui {
 public:
  explicit AnsweringUi(app::DialogResult answer) : answer_(answer) {}
  app::DialogResult ShowMessage(app::MessageKind, const std::string&, const std::string&,
                                     app::MessageButtons) override {
    return app::DialogResult::Ok;
  }
  app::DialogResult ShowErrorDialog(const ErrorDialogTexts& shown_texts,
                                         const std::string& shown_message,
                                         const app::FailedFile& shown_file) override {
    texts = shown_texts;
    message = shown_message;
    file = shown_file;
    return answer_;
  }
  std::optional<std::string> ShowInputDialog(const std::string&, const std::string&,
                                             const std::string&) override {
    return std::nullopt;
  }

  ErrorDialogTexts texts;
  std::string message;
  app::FailedFile file;

 private:
  app::DialogResult answer_;
};

struct AnswerCase {
  std::string what;
  app::DialogResult answer;
  archive::FailedFileDecision decision;
};

// Tests are listed by the case's name, not by its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.what; }

class FailedFileAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(FailedFileAnswers, DecideWhetherTheRunGoesOn) {
  AnsweringUi ui(GetParam().answer);
  archive::FileEntry entry;
  entry.Name = "Ins.DB";
  EXPECT_EQ(FailedFileQuestion(ui)(std::runtime_error("Error al leer Ins.DB"), entry), GetParam().decision);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailedFileAnswers,
    ::testing::Values(AnswerCase{"yes", app::DialogResult::Yes, archive::FailedFileDecision::kContinue},
                      AnswerCase{"yesToAll", app::DialogResult::YesToAll,
                                 archive::FailedFileDecision::kContinueWithoutAsking},
                      AnswerCase{"no", app::DialogResult::No, archive::FailedFileDecision::kAbort},
                      AnswerCase{"closed", app::DialogResult::Closed,
                                 archive::FailedFileDecision::kAbort}),
    [](const auto& info) { return info.param.what; });

TEST(FailedFileQuestion, ShowsTheErrorAndTheFileInTheQuestionsWords) {
  AnsweringUi ui(app::DialogResult::No);
  archive::FileEntry entry;
  entry.Name = "C:\\Quorel\\Plode\\muy\\largo\\carpeta\\intermedia\\final\\A\xF1o.DB";  // Windows-1252
  entry.Size = 1234;
  entry.Date = archive::DateFromUnixTime(1700000000);
  FailedFileQuestion(ui)(std::runtime_error("CRC incorrecto: los datos dentro del archivo estan corrompidos"),
                         entry);

  EXPECT_EQ(ui.texts.caption, "Confirmación");
  EXPECT_EQ(ui.texts.error_label, "Error :");
  EXPECT_EQ(ui.texts.file_label, "Archivo :");
  EXPECT_EQ(ui.texts.question, "¿ Desea continuar ?");
  EXPECT_EQ(ui.texts.yes, "&Si");
  EXPECT_EQ(ui.texts.yes_to_all, "Si a &Todo");
  EXPECT_EQ(ui.texts.no, "&No");
  EXPECT_EQ(ui.message, "CRC incorrecto: los datos dentro del archivo estan corrompidos");
  EXPECT_EQ(ui.file.name, "C:\\Quorel\\...\\final\\Año.DB");
  EXPECT_EQ(ui.file.size, 1234);
  EXPECT_EQ(ui.file.date, StoredDateText(entry.Date));
  EXPECT_EQ(ui.file.date.size(), 19u);  // dd/mm/yyyy hh:mm:ss
}

TEST(FailedFileQuestion, ADateOutsideTheDosRangeShowsNoDate) { EXPECT_EQ(StoredDateText(0.0), ""); }

struct ShortenCase {
  std::string what, name, shortened;
};

void PrintTo(const ShortenCase& c, std::ostream* out) { *out << c.what; }

class NameShortening : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(NameShortening, KeepsNamesBelowFiftyCharacters) {
  EXPECT_EQ(ShortenedName(GetParam().name, 50), GetParam().shortened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameShortening,
    ::testing::Values(ShortenCase{"short", "DB.def", "DB.def"},
                      ShortenCase{"longFileName", std::string(60, 'x') + ".db", std::string(47, 'x') + "..."},
                      ShortenCase{"firstAndLastFolder",
                                  "C:\\Quorel\\Plode\\muy\\largo\\carpeta\\intermedia\\final\\Ins.DB",
                                  "C:\\Quorel\\...\\final\\Ins.DB"},
                      ShortenCase{"lastFolderOnly",
                                  "C:\\" + std::string(30, 'a') + "\\mid\\" + std::string(12, 'b') + "\\x.db",
                                  "C:\\...\\" + std::string(12, 'b') + "\\x.db"}),
    [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace travesa::app
