#include "platform/user_locale.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <ostream>
#include <string>

#include "platform/desktop/system_locale.h"
#include "testing/scoped_env.h"

namespace travesa::platform {
namespace {

struct DatePattern {
  const char* name;
  const char* pattern;
};

// Failures name the case, not its bytes.
void PrintTo(const DatePattern& c, std::ostream* out) { *out << c.name; }

// Dates are written as the desktop's own date formatting writes them, for
// every pattern a locale may give.
class UserLocaleDates : public ::testing::TestWithParam<DatePattern> {};

TEST_P(UserLocaleDates, FormatAsTheDesktopDoes) {
  const UserLocale locale{'.', GetParam().pattern};
  struct Day {
    int year, month, day;
  };
  for (const Day d :
       {Day{2026, 12, 14}, Day{2001, 1, 5}, Day{1999, 9, 30}, Day{2024, 2, 29}, Day{905, 7, 4}}) {
    const std::string desktop =
        QDate(d.year, d.month, d.day).toString(QString::fromUtf8(GetParam().pattern)).toStdString();
    EXPECT_EQ(locale.FormatDate(d.year, d.month, d.day), desktop)
        << GetParam().pattern << " " << d.year << "-" << d.month << "-" << d.day;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, UserLocaleDates,
    ::testing::Values(DatePattern{"DayMonthYear", "dd/MM/yyyy"}, DatePattern{"MonthDayShortYear", "M/d/yy"},
                      DatePattern{"Iso", "yyyy-MM-dd"}, DatePattern{"DotsTrailing", "d.M.yyyy."},
                      DatePattern{"ShortMonthName", "d MMM yyyy"},
                      DatePattern{"LongNames", "dddd, d MMMM yyyy"}, DatePattern{"ShortDayName", "ddd dd"},
                      DatePattern{"OddYearRuns", "y yyy yyyyy"}, DatePattern{"LongRuns", "ddddd MMMMM"},
                      DatePattern{"QuotedText", "'day' d 'of' MMMM"},
                      DatePattern{"Quotes", "''d'' 'o''clock' 'open"},
                      DatePattern{"OtherLetters", "hh:mm t d"}),
    [](const ::testing::TestParamInfo<DatePattern>& info) { return std::string(info.param.name); });

// Under the C locale the desktop gives the point and its own short format.
// The desktop reads the environment once, at its first look at the system's
// conventions, so no earlier test in this program may take that look.
TEST(SystemUserLocale, ReadsTheDesktopsConventions) {
  const test::ScopedEnv all("LC_ALL", "C");
  const UserLocale locale = SystemUserLocale();
  EXPECT_EQ(locale.decimal_separator, '.');
  EXPECT_EQ(locale.short_date_format, "d MMM yyyy");
}

}  // namespace
}  // namespace travesa::platform
