// The programs handed out as the shell shows them: travesa.exe's icon is
// the program's own, and every program and the installer carry a version.

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace travesa::app::win32 {
namespace {

namespace fs = std::filesystem;

// The programs' folder, bin/ of the build, where this test program is too.
fs::path ProgramsFolder() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(std::wstring(self, length)).parent_path();
}
fs::path Beside(const wchar_t* name) { return ProgramsFolder() / name; }

BOOL CALLBACK TakeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
  *reinterpret_cast<std::uintptr_t*>(first) =
      IS_INTRESOURCE(name) ? reinterpret_cast<std::uintptr_t>(name) : 0;
  return FALSE;
}

// The first icon group is the one the shell shows as the program's.
TEST(ProgramResources, TheWindowsFirstIconIsTheProgramsOwn) {
  const HMODULE program = LoadLibraryExW(Beside(L"travesa.exe").c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  std::uintptr_t first = 0;
  EnumResourceNamesW(program, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirst,
                     reinterpret_cast<LONG_PTR>(&first));
  FreeLibrary(program);
  EXPECT_EQ(first, 1u) << "a named icon group comes before the program's icon (1)";
}

// A disabled button draws its glyph grey through the icon's mask: a mask
// of zeros makes it a grey square.
TEST(ProgramResources, TheGlyphsMasksLeaveTheirCornersOut) {
  const HMODULE program = LoadLibraryExW(Beside(L"travesa.exe").c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  for (int glyph : {2, 3}) {
    const auto icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(glyph), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr) << glyph;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << glyph << ": the corner is drawn";
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(icon);
  }
  FreeLibrary(program);
}

// A value of the version resource, in the language it names first.
std::wstring VersionValue(const fs::path& file, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> info(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data())) return {};
  struct Translation {
    WORD language, code_page;
  }* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      length < sizeof(Translation))
    return {};
  wchar_t path[96];
  swprintf(path, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->code_page, name);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &length) || length == 0) return {};
  return value;
}

TEST(ProgramResources, EveryProgramAndTheInstallerCarryTheVersion) {
  const fs::path setup = ProgramsFolder().parent_path() / L"dist" / TRAVESA_SETUP_NAME;
  for (const fs::path& file : {Beside(L"travesa.exe"), Beside(L"travesa-cli.exe"), setup}) {
    EXPECT_EQ(VersionValue(file, L"ProductName"), L"Travesa") << file;
    EXPECT_EQ(VersionValue(file, L"ProductVersion"), TRAVESA_WIDE_VERSION) << file;
    EXPECT_EQ(VersionValue(file, L"CompanyName"), L"Halvane") << file;
  }
}

}  // namespace
}  // namespace travesa::app::win32
