// The user's conventions as the Windows locale settings hold them. The test
// sets the user's own values, as the regional settings dialog does, and puts
// the old ones back.

#include "platform/desktop/system_locale.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace travesa::platform {
namespace {

class UserSetting {
 public:
  UserSetting(LCTYPE setting, const wchar_t* value) : setting_(setting) {
    wchar_t old[128] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, setting, old, 128);
    old_ = old;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, setting, value) != 0;
  }
  ~UserSetting() { SetLocaleInfoW(LOCALE_USER_DEFAULT, setting_, old_.c_str()); }
  bool set() const { return set_; }

 private:
  LCTYPE setting_;
  std::wstring old_;
  bool set_ = false;
};

TEST(SystemUserLocale, ReadsTheUsersDecimalSeparatorAndShortDate) {
  const UserSetting comma(LOCALE_SDECIMAL, L",");
  const UserSetting date(LOCALE_SSHORTDATE, L"dd/MM/yyyy");
  ASSERT_TRUE(comma.set() && date.set());
  const UserLocale locale = SystemUserLocale();
  EXPECT_EQ(locale.decimal_separator, ',');
  EXPECT_EQ(locale.short_date_format, "dd/MM/yyyy");
  EXPECT_EQ(locale.FormatDate(2026, 12, 4), "04/12/2026");
}

TEST(SystemUserLocale, ASeparatorOutsideAsciiKeepsThePoint) {
  const UserSetting separator(LOCALE_SDECIMAL, L"\u066b");  // the Arabic decimal separator
  const UserSetting date(LOCALE_SSHORTDATE, L"yyyy'\u5e74'M'\u6708'd'\u65e5'");
  ASSERT_TRUE(separator.set() && date.set());
  const UserLocale locale = SystemUserLocale();
  EXPECT_EQ(locale.decimal_separator, '.');
  EXPECT_EQ(locale.FormatDate(2026, 12, 4), "2026\u5e7412\u67084\u65e5");
}

}  // namespace
}  // namespace travesa::platform
