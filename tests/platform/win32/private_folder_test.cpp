#include "platform/private_folder.h"

#include <windows.h>
#include <aclapi.h>
#include <gtest/gtest.h>

#include <vector>

#include "testing/scratch_dir.h"

namespace travesa::platform {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> TokenUser() {
  HANDLE token = nullptr;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD size = 0;
  GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  EXPECT_TRUE(GetTokenInformation(token, ::TokenUser, user.data(), size, &size));
  CloseHandle(token);
  return user;
}

// Whom the folder's access list lets in: this user by the SID of its token
// (Wine shows the Unix mode as such a list, the system beside the owner).
TEST(PrivateFolder, LetsInThisUserByTheSidOfItsTokenAndNoOneElse) {
  test::ScratchDir dir;
  const fs::path folder = dir.path() / "Granja.000";
  const std::error_code made = MakePrivateFolder(folder);
  ASSERT_FALSE(made) << made.message();

  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  &list, nullptr, &descriptor),
            ERROR_SUCCESS);
  ASSERT_NE(list, nullptr);
  const std::vector<unsigned char> token_user = TokenUser();
  const PSID user = reinterpret_cast<const TOKEN_USER*>(token_user.data())->User.Sid;
  bool user_admitted = false;
  for (WORD i = 0; i < list->AceCount; ++i) {
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(list, i, &entry));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if (EqualSid(sid, user)) {
      user_admitted = (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
      EXPECT_EQ(allowed->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
                OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    } else {
      EXPECT_TRUE(IsWellKnownSid(sid, WinLocalSystemSid)) << "another SID is let in";
    }
  }
  EXPECT_TRUE(user_admitted);
  LocalFree(descriptor);
}

// Under Wine run by an ordinary user the access list becomes the folder's
// Unix permissions, and the job's files are made inside it.
TEST(PrivateFolder, ItsMakerWritesAndReadsInside) {
  test::ScratchDir dir;
  const fs::path folder = dir.path() / "Granja.000";
  const std::error_code made = MakePrivateFolder(folder);
  ASSERT_FALSE(made) << made.message();
  test::WriteFile(folder / "Ing.DB", "filas");
  EXPECT_EQ(test::ReadFile(folder / "Ing.DB"), "filas");
  fs::create_directory(folder / "dentro");
  test::WriteFile(folder / "dentro" / "DB.def", "[DB]");
  EXPECT_EQ(test::ReadFile(folder / "dentro" / "DB.def"), "[DB]");
}

}  // namespace
}  // namespace travesa::platform
