// Around every change of offset of zones that change on the hour, on the
// half hour and by half an hour, a job's dates are what the C library's
// local time gives each time on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "archive/stored_date.h"
#include "testing/scoped_env.h"

namespace travesa::archive {
namespace {

// Days between 30 December 1899 and 1 January 1970.
constexpr std::int64_t kDateEpochOffset = 25569;

// The stored date of `t` from localtime_r alone.
double ExpectedDate(std::int64_t t) {
  const std::time_t time = static_cast<std::time_t>(t);
  std::tm local{};
  localtime_r(&time, &local);
  std::tm as_utc = local;
  const std::int64_t local_as_utc = static_cast<std::int64_t>(timegm(&as_utc));
  const std::int64_t days = (local_as_utc - (local_as_utc % 86400 + 86400) % 86400) / 86400;
  const int second_of_day = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec - local.tm_sec % 2;
  return static_cast<double>(days + kDateEpochOffset) + second_of_day / 86400.0;
}

// The times, each hour of 2025, at which the zone's offset changes.
std::vector<std::int64_t> OffsetChanges() {
  std::vector<std::int64_t> changes;
  long before = 0;
  for (std::int64_t t = 1'735'689'600; t < 1'767'225'600; t += 900) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&time, &local);
    if (t != 1'735'689'600 && local.tm_gmtoff != before) changes.push_back(t);
    before = local.tm_gmtoff;
  }
  return changes;
}

// The C library reads TZ again once the test has put it back.
struct ZoneReread {
  ~ZoneReread() { tzset(); }
};

class StoredDatesInZone : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredDatesInZone, MatchLocalTimeAroundEachChange) {
  const ZoneReread reread;
  const test::ScopedEnv zone("TZ", GetParam());
  tzset();
  const std::vector<std::int64_t> changes = OffsetChanges();
  ASSERT_EQ(changes.size(), 2u) << GetParam();
  StoredDates dates;
  for (const std::int64_t change : changes) {
    for (const std::int64_t step : {-3600, -901, -900, -2, -1, 0, 1, 2, 899, 900, 1800, 3599, 3600}) {
      const std::int64_t t = change + step;
      const double date = dates.FromUnixTime(t);
      EXPECT_EQ(date, ExpectedDate(t)) << GetParam() << " at " << t;
      // Back through the zone: mktime's answer for that local time, the
      // hour that repeats included.
      const auto back = dates.ToUnixTime(date);
      ASSERT_TRUE(back) << t;
      EXPECT_EQ(ExpectedDate(*back), date) << GetParam() << " at " << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, StoredDatesInZone,
                         ::testing::Values("Europe/Madrid", "America/Santiago", "Australia/Lord_Howe",
                                           "America/St_Johns"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace travesa::archive
