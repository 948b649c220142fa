// Viewing a database file: a name no file has, a folder among them, is
// refused as missing.

#include "app/database_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "base/utf8_path.h"
#include "scripted_job_ui.h"
#include "testing/scratch_dir.h"
#include "workspace/errors.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

struct MissingCase {
  const char* name;
  bool folder;  // a folder has the name; else nothing has
};

// Failures name the case.
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class ViewingAMissingFile : public testing::TestWithParam<MissingCase> {};

TEST_P(ViewingAMissingFile, SaysThereIsNoSuchFile) {
  test::ScratchDir dir;
  const fs::path file = dir / "Granja.qrw";
  if (GetParam().folder) fs::create_directory(file);
  test::ScriptedJobUi ui;
  std::string refusal;
  try {
    DatabaseView view(file, ui, platform::UserLocale{});
  } catch (const workspace::Error& error) {
    refusal = error.what();
  }
  EXPECT_EQ(refusal, "No existe el archivo " + base::PathUtf8(file));
}

INSTANTIATE_TEST_SUITE_P(Names, ViewingAMissingFile,
                         testing::Values(MissingCase{"Nothing", false}, MissingCase{"Folder", true}),
                         [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace travesa::app
