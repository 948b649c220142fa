// A private scratch file is the user's alone; a document the user keeps
// (a database file) gets what the umask gives, as any file they make.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/file.h"
#include "testing/scratch_dir.h"

namespace travesa::base {
namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 0777;
}

TEST(FilePermissions, PrivateFilesAreTheUsersAloneAndDocumentsFollowTheUmask) {
  test::ScratchDir dir;
  const mode_t saved = ::umask(022);
  std::error_code error;
  const bool made_private = File::Open(dir / "privado.tmp", File::Mode::kCreateNew, error) != nullptr;
  const bool made_document = File::Open(dir / "Granja.qrw", File::Mode::kCreateNewDocument, error) != nullptr;
  ::umask(saved);

  ASSERT_TRUE(made_private);
  ASSERT_TRUE(made_document);
  EXPECT_EQ(ModeOf(dir / "privado.tmp"), 0600u);
  EXPECT_EQ(ModeOf(dir / "Granja.qrw"), 0644u);
}

TEST(FilePermissions, ADocumentIsMadeOnlyWhereNothingHasTheName) {
  test::ScratchDir dir;
  std::error_code error;
  ASSERT_NE(File::Open(dir / "Granja.qrw", File::Mode::kCreateNewDocument, error), nullptr);
  EXPECT_EQ(File::Open(dir / "Granja.qrw", File::Mode::kCreateNewDocument, error), nullptr);
  EXPECT_EQ(error, std::errc::file_exists);
}

}  // namespace
}  // namespace travesa::base
