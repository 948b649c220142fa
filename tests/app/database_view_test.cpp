// Viewing a database file: a name no file has is refused as missing, a
// folder as no database file, as every reader of a database file says.

#include "app/database_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "scripted_job_ui.h"
#include "testing/scratch_dir.h"
#include "workspace/errors.h"
#include "workspace/messages.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

struct RefusalCase {
  const char* name;
  bool folder;          // a folder has the name; else nothing has
  const char* refusal;  // "%s" is the name
};

// Failures name the case.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ViewingWhatIsNoDatabaseFile : public testing::TestWithParam<RefusalCase> {};

TEST_P(ViewingWhatIsNoDatabaseFile, IsRefusedForWhatItIs) {
  test::ScratchDir dir;
  const fs::path file = dir / "Granja.qrw";
  if (GetParam().folder) fs::create_directory(file);
  test::ScriptedJobUi ui;
  std::string refusal;
  try {
    DatabaseView view(file, dir / "prog", ui, platform::UserLocale{});
  } catch (const workspace::Error& error) {
    refusal = error.what();
  }
  EXPECT_EQ(refusal, base::WithName(GetParam().refusal, base::PathUtf8(file)));
  EXPECT_TRUE(fs::is_empty(dir / "prog" / "Plode"));  // its working folder went with it
}

INSTANTIATE_TEST_SUITE_P(Names, ViewingWhatIsNoDatabaseFile,
                         testing::Values(RefusalCase{"Nothing", false, workspace::messages::kNoSuchFile},
                                         RefusalCase{"Folder", true, workspace::messages::kNotADatabaseFile}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace travesa::app
