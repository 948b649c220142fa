// The window's rules without a window: a view that only records what it is
// told, and real jobs on small sources.

#include "app/window/main_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "app/database_doctor.h"
#include "app/database_view.h"
#include "app/messages.h"
#include "app/window/unattended.h"
#include "app/window/window_texts.h"
#include "archive/archive.h"
#include "base/interrupt_cleanup.h"
#include "base/message_text.h"
#include "platform/share_block.h"
#include "sample_sources.h"
#include "scripted_job_ui.h"
#include "sound_database.h"
#include "targetdb/create_db.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"
#include "workspace/workspace.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingView : public MainFormView {
 public:
  SourceTab tab = SourceTab::Update;
  std::map<Editor, std::string> texts;
  std::vector<std::string> selection;
  std::map<Editor, int> filters;
  std::string output_label = kOutputLabel;
  std::string caption;
  std::optional<Editor> focus;
  std::vector<std::string> messages;
  DialogResult question_answer = DialogResult::Yes;  // the answer to a Yes/No box
  bool run_soon = false;
  std::optional<int> ended_with;

  SourceTab CurrentTab() const override { return tab; }
  void ShowTab(SourceTab shown) override { tab = shown; }
  void SetUpdateTabTitle(const std::string&) override {}
  std::string EditorText(Editor editor) const override {
    const auto found = texts.find(editor);
    return found == texts.end() ? "" : found->second;
  }
  void SetEditorText(Editor editor, const std::string& text) override { texts[editor] = text; }
  void FocusEditor(Editor editor) override { focus = editor; }
  std::vector<std::string> LegacySelection() const override { return selection; }
  void SetLegacySelection(const std::vector<std::string>& names) override { selection = names; }
  int FilterIndex(Editor editor) const override { return filters.contains(editor) ? filters.at(editor) : 1; }
  void SetFilterIndex(Editor editor, int index) override { filters[editor] = index; }
  void SetOutputLabel(const std::string& text) override { output_label = text; }
  void SetCaption(const std::string& text) override { caption = text; }
  void SetControlsEnabled(bool) override {}
  void ShowProgressBar(bool) override {}
  void SetProgress(int) override {}
  void SetBusyCursor(bool) override {}
  // The captions the window could paint, each once while it stood.
  std::vector<std::string> painted;
  void ProcessMessages() override {
    if (painted.empty() || painted.back() != caption) painted.push_back(caption);
  }
  void RunJobSoon() override { run_soon = true; }
  void CloseWindow() override {}
  void EndRun(int exit_code) override { ended_with = exit_code; }
  bool IsMinimized() const override { return false; }
  void Restore() override {}
  void BringToFront() override {}
  DialogResult ShowMessage(MessageKind, const std::string&, const std::string& text,
                           MessageButtons buttons) override {
    messages.push_back(text);
    return buttons == MessageButtons::YesNo ? question_answer : DialogResult::Ok;
  }
  DialogResult ShowErrorDialog(const Ui::ErrorDialogTexts&, const std::string&, const FailedFile&) override {
    return DialogResult::No;
  }
  std::optional<std::string> ShowInputDialog(const std::string&, const std::string&,
                                             const std::string&) override {
    return std::nullopt;
  }
  void ShowReport(const std::vector<ImportedDatabase>&) override {}
};

class MainFormTest : public ::testing::Test {
 protected:
  std::string Data(const std::string& name) const { return (data_.path() / name).string(); }

  // The user picks `files` in the legacy editor's dialog.
  void ChooseLegacy(std::vector<std::string> files) {
    view_.tab = SourceTab::Legacy;
    view_.selection = files;
    view_.texts[Editor::LegacyFile] = files.front();
    form_.SourceChosen();
  }
  // The user types `text` into `editor` (the legacy editor's selection goes).
  void Type(Editor editor, const std::string& text) {
    view_.texts[editor] = text;
    if (editor == Editor::LegacyFile) view_.selection.clear();
    if (editor == Editor::OutputFile)
      form_.OutputEdited();
    else
      form_.SourceEdited();
  }
  // A database file of its own, imported from a source tagged `tag`.
  void WriteDatabase(const std::string& db_file, const std::string& tag) {
    test::WriteYaqFile(Data("fuente.yaq"), tag);
    test::ScriptedJobUi quiet;
    JobDriver driver(importer_, quiet, home_.path(), locale_, {});
    JobRequest request;
    request.kind = JobKind::ImportLegacy;
    request.legacy_file = Data("fuente.yaq");
    request.output_file = db_file;
    ASSERT_EQ(driver.Run(request), JobEnd::Imported);
  }
  // The first nutrient's name tells which source a database came from.
  std::string FirstNutrient(const std::string& db_file) {
    test::ScriptedJobUi quiet;
    DatabaseView database(db_file, home_.path(), quiet, locale_);
    const auto& nut = database.Table("Nut.DB");
    return std::get<std::string>(nut.Record(0)[nut.FieldIndex("Nombre")]);
  }

  test::ScratchDir home_;
  test::ScratchDir data_;
  const platform::UserLocale locale_;
  targetdb::Importer importer_;
  std::vector<fs::path> trashed_;
  RecordingView view_;
  // The trash only records: the test sees any file a job sent there.
  workspace::MoveToTrash trash_ = [this](const fs::path& file) {
    trashed_.push_back(file);
    return fs::remove(file);
  };
  MainForm form_{view_, view_, importer_, home_.path(), locale_, trash_, nullptr, "TravesaMainFormTest"};
};

// A batch, then Grande, then Tambo typed by hand, then a Mixit folder: each
// job writes the database of its own source, and Grande's is never replaced.
TEST_F(MainFormTest, ANameDerivedForOneSourceIsNeverUsedForAnother) {
  for (const char* name : {"Grande", "Tambo", "Otro"})
    test::WriteYaqFile(Data(std::string(name) + ".yaq"), name);
  test::WriteMixitSample(data_.path() / "MIXIT");
  form_.FirstShow("");

  ChooseLegacy({Data("Otro.yaq"), Data("Tambo.yaq")});
  EXPECT_EQ(view_.output_label, "Ubicación de los archivos *.QRW a crear");
  ChooseLegacy({Data("Grande.yaq")});
  EXPECT_EQ(view_.output_label, kOutputLabel);
  form_.RunJob();
  EXPECT_EQ(view_.EditorText(Editor::OutputFile), Data("Grande.QRW"));

  Type(Editor::LegacyFile, Data("Tambo.yaq"));
  EXPECT_EQ(view_.EditorText(Editor::OutputFile), "");
  form_.RunJob();
  EXPECT_EQ(view_.EditorText(Editor::OutputFile), Data("Tambo.QRW"));

  view_.tab = SourceTab::Mixit;
  form_.TabChanged();
  EXPECT_EQ(view_.EditorText(Editor::OutputFile), "");
  view_.texts[Editor::MixitFolder] = (data_.path() / "MIXIT").string();
  form_.SourceChosen();
  form_.RunJob();

  EXPECT_EQ(FirstNutrient(Data("Grande.QRW")), "Precio Grande");
  EXPECT_EQ(FirstNutrient(Data("Tambo.QRW")), "Precio Tambo");
  EXPECT_TRUE(fs::exists(Data("MIXIT.QRW")));
  EXPECT_FALSE(fs::exists(Data("Grande.bkp")));
  EXPECT_THAT(trashed_, IsEmpty());
  EXPECT_THAT(view_.messages,
              ElementsAre(ImportedText({Data("Grande.QRW")}), ImportedText({Data("Tambo.QRW")}),
                          ImportedText({Data("MIXIT.QRW")})));
}

TEST_F(MainFormTest, ANameTheUserGaveStaysWhenTheSourceChanges) {
  form_.FirstShow("");
  view_.tab = SourceTab::Legacy;
  Type(Editor::OutputFile, Data("Mia.QRW"));
  Type(Editor::LegacyFile, Data("Tambo.yaq"));
  form_.TabChanged();
  EXPECT_EQ(view_.EditorText(Editor::OutputFile), Data("Mia.QRW"));
}

// Replacing a database the user did not name for this job asks first; "No"
// leaves it as it was and returns to the output editor.
TEST_F(MainFormTest, ReplacingAFileTheUserDidNotNameAsksFirst) {
  struct Case {
    const char* name;
    bool typed_output;
    DialogResult answer;
    bool asked, replaced;
  };
  const Case cases[] = {{"derived, No", false, DialogResult::No, true, false},
                        {"derived, Yes", false, DialogResult::Yes, true, true},
                        {"typed", true, DialogResult::No, false, true}};
  test::WriteYaqFile(Data("Granja.yaq"), "Nueva");
  form_.FirstShow("");
  for (const Case& c : cases) {
    WriteDatabase(Data("Granja.QRW"), "Vieja");
    ChooseLegacy({Data("Granja.yaq")});
    if (c.typed_output) Type(Editor::OutputFile, Data("Granja.QRW"));
    view_.messages.clear();
    view_.question_answer = c.answer;
    view_.focus.reset();

    form_.RunJob();

    const std::string question = base::WithName(kAskReplace, Data("Granja.QRW"));
    EXPECT_EQ(!view_.messages.empty() && view_.messages.front() == question, c.asked) << c.name;
    EXPECT_EQ(FirstNutrient(Data("Granja.QRW")), c.replaced ? "Precio Nueva" : "Precio Vieja") << c.name;
    if (!c.replaced) {
      EXPECT_EQ(view_.focus, Editor::OutputFile) << c.name;
    }
  }
}

// A host names its files and expects them written, as it always has; an
// update in place replaces only the file the user chose to update.
TEST_F(MainFormTest, HostRunsAndUpdatesInPlaceReplaceWithoutAsking) {
  WriteDatabase(Data("Granja.QRW"), "Vieja");
  test::WriteYaqFile(Data("Granja.yaq"), "Nueva");
  {
    const std::string block = "TravesaMainFormHostTest";
    platform::ShareMapping host = platform::OpenShareBlock(true, block, platform::kShareBlockSize);
    ASSERT_TRUE(host.IsOpen());
    RecordingView view;
    MainForm form(view, view, importer_, home_.path(), locale_, trash_, nullptr, block);
    form.FirstShow(Data("Granja.yaq"));
    ASSERT_TRUE(form.StartedByHost());
    view.question_answer = DialogResult::No;
    form.RunJob();
    EXPECT_THAT(view.messages, ElementsAre(ImportedText({Data("Granja.QRW")})));
    platform::RemoveShareBlock(block);
  }
  EXPECT_EQ(FirstNutrient(Data("Granja.QRW")), "Precio Nueva");

  form_.FirstShow("");
  view_.texts[Editor::UpdateFile] = Data("Granja.QRW");
  form_.SourceChosen();
  view_.question_answer = DialogResult::No;
  form_.RunJob();
  EXPECT_THAT(view_.messages, ElementsAre(ImportedText({Data("Granja.QRW")})));
}

// After a refused input the focus goes to the control the error is about.
TEST_F(MainFormTest, AnInputErrorReturnsToItsControl) {
  struct Case {
    SourceTab tab;
    Editor source;
    std::string output;
    Editor focused;
  };
  fs::create_directory(Data("Carpeta.QRW"));
  test::WriteYaqFile(Data("Granja.yaq"), "G");
  const Case cases[] = {{SourceTab::Legacy, Editor::LegacyFile, "", Editor::LegacyFile},
                        {SourceTab::Mixit, Editor::MixitFolder, "", Editor::MixitFolder},
                        {SourceTab::Update, Editor::UpdateFile, "", Editor::UpdateFile},
                        {SourceTab::Legacy, Editor::LegacyFile, "Carpeta.QRW", Editor::OutputFile}};
  form_.FirstShow("");
  for (const Case& c : cases) {
    view_.tab = c.tab;
    view_.texts[c.source] = c.output.empty() ? Data("nada") : Data("Granja.yaq");
    view_.texts[Editor::OutputFile] = c.output.empty() ? "" : Data(c.output);
    view_.focus = Editor::OutputFile == c.focused ? Editor::LegacyFile : Editor::OutputFile;
    form_.RunJob();
    EXPECT_EQ(view_.focus, c.focused) << static_cast<int>(c.focused);
  }
}

TEST_F(MainFormTest, AFailedJobGivesTheCaptionBackToTheVersion) {
  test::WriteFile(Data("Rota.yaq"), std::string(64, 'x'));
  form_.FirstShow(Data("Rota.yaq"));
  form_.RunJob();
  EXPECT_EQ(view_.caption, kVersionCaption);
  EXPECT_EQ(view_.messages.size(), 1u);
}

// Each step's caption is painted before the step runs, the update's own
// step included, which lets the window repaint only at its end.
TEST_F(MainFormTest, EachStepsCaptionShowsWhileItRuns) {
  const fs::path db_file = data_.path() / "Vieja.QRW";
  {
    test::ScratchDir folder;
    targetdb::CreateTables(folder.path());  // no "NUTCLA.db": the update has a step to apply
    workspace::WriteNewDescriptor(folder.path(), db_file, {}, locale_);
    auto info = workspace::ReadDescriptorFile(folder.path(), locale_);
    info.Ver = targetdb::kVer1030_03;
    workspace::WriteDescriptor(folder.path(), info, {}, locale_);
    workspace::PackDatabaseFolder(folder.path(), db_file, {});
  }
  form_.FirstShow("");
  view_.texts[Editor::UpdateFile] = db_file.string();
  form_.SourceChosen();
  view_.painted.clear();

  form_.RunJob();

  EXPECT_THAT(view_.painted, ElementsAre("Creando nuevo archivo .QRW...", kCaptionChecking, kCaptionUpdating,
                                         kCaptionSaving, kVersionCaption));
}

// An unattended run imports the file it was given and ends with the job's
// exit code, whether or not the file was there.
TEST_F(MainFormTest, AnUnattendedRunEndsWithItsJobsExitCode) {
  struct Case {
    const char* file;
    int exit_code;
  };
  test::WriteYaqFile(Data("Granja.yaq"), "G");
  for (const Case& c : {Case{"Granja.yaq", 0}, Case{"NoExiste.yaq", 1}}) {
    RecordingView view;
    UnattendedAnswerer nobody;
    MainForm form(view, nobody, importer_, home_.path(), locale_, {}, nullptr, "TravesaMainFormTest");
    form.FirstShow(Data(c.file));
    ASSERT_TRUE(view.run_soon) << c.file;
    form.RunJob();
    EXPECT_EQ(view.ended_with, c.exit_code) << c.file;
  }
  EXPECT_TRUE(fs::exists(Data("Granja.QRW")));
}

// A signal that came while a job's file went in place (kept by the hold
// around it) asked the program to end: the window ends it once the job has
// said it is done, instead of swallowing the request.
TEST_F(MainFormTest, AKeptInterruptEndsTheProgramOnceTheJobIsDone) {
#ifdef _WIN32
  GTEST_SKIP() << "a console event cannot be raised within the process";
#else
  base::InstallInterruptCleanup();
  {
    base::InterruptsHeld held;
    std::raise(SIGTERM);
    held.KeepSignalsThatCame();
  }
  ASSERT_TRUE(base::InterruptKept());
  test::WriteYaqFile(Data("Granja.yaq"), "G");
  form_.FirstShow(Data("Granja.yaq"));

  form_.RunJob();

  EXPECT_EQ(view_.ended_with, 0);
  EXPECT_TRUE(fs::exists(Data("Granja.QRW")));
#endif
}

// "Rota.QRW": Val.DB's third block damaged, the archive's checksums mended.
void WriteDamagedDatabase(const fs::path& db_file) {
  test::ScratchDir folder;
  test::MakeSoundFolder(folder / "tablas");
  test::SetU16(folder / "tablas" / targetdb::kValFile, test::kThirdBlockAt + 4, 0x7FFF);
  archive::DatabaseFile::Pack(folder / "tablas", db_file, {});
}

// An update that fails on a damaged file offers a repaired copy beside it,
// writes it when the answer is yes and shows its report; never over an
// existing copy, and never in an unattended run.
TEST_F(MainFormTest, AFailedUpdateOfADamagedFileOffersARepairedCopyBesideIt) {
  const fs::path db_file = data_.path() / "Rota.QRW";
  const fs::path copy = data_.path() / "Rota-reparado.QRW";
  WriteDamagedDatabase(db_file);
  const std::string damaged = test::ReadFile(db_file);
  form_.FirstShow("");
  view_.texts[Editor::UpdateFile] = db_file.string();
  form_.SourceChosen();

  view_.question_answer = DialogResult::No;
  form_.RunJob();
  EXPECT_FALSE(fs::exists(copy));
  ASSERT_GE(view_.messages.size(), 2u);
  EXPECT_NE(view_.messages.back().find("Rota-reparado.QRW"), std::string::npos) << view_.messages.back();

  view_.messages.clear();
  view_.question_answer = DialogResult::Yes;
  form_.RunJob();
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_TRUE(CheckDatabaseFile(copy, locale_).Sound());
  EXPECT_NE(view_.messages.back().find("Tabla \"Val.DB\": 873 registros conservados, 127 perdidos."),
            std::string::npos)
      << view_.messages.back();
  EXPECT_TRUE(test::SameBytes(test::ReadFile(db_file), damaged));

  const std::string written = test::ReadFile(copy);
  view_.messages.clear();
  form_.RunJob();
  EXPECT_EQ(view_.messages.size(), 1u);  // the update's failure alone: the copy is there
  EXPECT_TRUE(test::SameBytes(test::ReadFile(copy), written));

  // Nobody is asked in an unattended run: the update fails as it did.
  fs::remove(copy);
  struct Told : UnattendedAnswerer {
    std::vector<std::string> texts;
    DialogResult ShowMessage(MessageKind kind, const std::string& caption, const std::string& text,
                             MessageButtons buttons) override {
      texts.push_back(text);
      return UnattendedAnswerer::ShowMessage(kind, caption, text, buttons);
    }
  } nobody;
  RecordingView view;
  MainForm unattended(view, nobody, importer_, home_.path(), locale_, {}, nullptr, "TravesaMainFormTest");
  unattended.FirstShow("");
  view.texts[Editor::UpdateFile] = db_file.string();
  unattended.SourceChosen();
  unattended.RunJob();
  ASSERT_EQ(nobody.texts.size(), 1u);
  EXPECT_NE(nobody.texts.front().find("Val.DB"), std::string::npos) << nobody.texts.front();
  EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
}  // namespace travesa::app
