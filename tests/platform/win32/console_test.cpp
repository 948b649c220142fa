// Spanish text written as the command line writes it (UTF-8 bytes through
// the C runtime) reaches a real console intact.

#include "platform/console.h"

#include <windows.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "testing/scratch_dir.h"

namespace travesa::platform {
namespace {

// The characters on the console's screen from `start`, `count` of them.
std::wstring ScreenText(HANDLE screen, COORD start, DWORD count) {
  std::wstring text(count, L'\0');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen, text.data(), count, start, &read);
  text.resize(read);
  return text;
}

TEST(Console, SpanishTextShowsIntactOnAConsole) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &before));

  UseUtf8Console();
  std::FILE* console = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen), _O_WRONLY), "w");
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(IsConsole(console));
  const std::string text = "Información: categorías, ñandú";
  std::fputs(text.c_str(), console);
  std::fflush(console);

  const std::wstring expected = L"Informaci\u00f3n: categor\u00edas, \u00f1and\u00fa";
  EXPECT_EQ(ScreenText(screen, before.dwCursorPosition, static_cast<DWORD>(expected.size())), expected);
  std::fclose(console);
  FreeConsole();
}

TEST(Console, AFileIsNoConsole) {
  test::ScratchDir dir;
  std::FILE* file = _wfopen((dir.path() / "salida.txt").c_str(), L"w");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(IsConsole(file));
  std::fclose(file);
}

}  // namespace
}  // namespace travesa::platform
