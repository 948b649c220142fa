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
// hours east of it the day after UTC's late afternoon.
TEST(LocalDate, TodayIsTheDayOfTheLocalTimeZone) {
  struct Case {
    const char* tz;
    chrono::hours offset;
  };
  for (const Case& c : {Case{"UTC0", chrono::hours(0)}, Case{"<+14>-14", chrono::hours(14)},
                        Case{"<-12>12", chrono::hours(-12)}}) {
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

}  // namespace
}  // namespace travesa::base
