#include "base/local_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "testing/scoped_env.h"

namespace travesa::base {
namespace {

namespace chrono = std::chrono;

CivilDate UtcDayOf(chrono::system_clock::time_point when) {
  const chrono::year_month_day date{chrono::floor<chrono::days>(when)};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

// The date follows the time zone: in UTC it is the UTC day, and fourteen
// hours east of it the day after UTC's late afternoon. The zones are written
// as both the C library and the Windows runtime read TZ: a three-letter
// name and the hours west of UTC.
TEST(LocalDate, TodayIsTheDayOfTheLocalTimeZone) {
  struct Case {
    const char* tz;
    chrono::hours offset;
  };
  for (const Case& c : {Case{"UTC0", chrono::hours(0)}, Case{"EAS-14", chrono::hours(14)},
                        Case{"WES12", chrono::hours(-12)}}) {
    test::ScopedEnv tz("TZ", c.tz);
    tzset();
    const auto before = chrono::system_clock::now();
    const CivilDate today = LocalToday();
    const auto after = chrono::system_clock::now();
    // A day may begin between the two readings; either side is right then.
    EXPECT_TRUE(today == UtcDayOf(before + c.offset) || today == UtcDayOf(after + c.offset)) << c.tz;
  }
  tzset();
}

// The day count agrees with the standard calendar across leap days, century
// years and eras, before 1970 as after.
TEST(LocalDate, DaysFromCivilCountsFromTheFirstOf1970) {
  for (const CivilDate date :
       {CivilDate{1970, 1, 1}, CivilDate{1969, 12, 31}, CivilDate{1899, 12, 30}, CivilDate{1900, 3, 1},
        CivilDate{2000, 2, 29}, CivilDate{2000, 3, 1}, CivilDate{2024, 12, 31}, CivilDate{1, 1, 1},
        CivilDate{-1, 2, 28}, CivilDate{-400, 3, 1}, CivilDate{9999, 12, 31}}) {
    const chrono::year_month_day expected{chrono::year(date.year),
                                          chrono::month(static_cast<unsigned>(date.month)),
                                          chrono::day(static_cast<unsigned>(date.day))};
    EXPECT_EQ(DaysFromCivil(date), chrono::sys_days(expected).time_since_epoch().count())
        << date.year << '-' << date.month << '-' << date.day;
  }
  EXPECT_EQ(DaysFromCivil(1970, 1, 2), 1);
  EXPECT_EQ(DaysFromCivil(1899, 12, 30), -25569);
  EXPECT_EQ(DaysFromCivil(1, 1, 1), -719162);
}

}  // namespace
}  // namespace travesa::base
