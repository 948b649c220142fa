// The dates of one job's entries ask the system's time zone once for each
// quarter hour their times fall in, not once per entry.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "archive/stored_date.h"

namespace travesa::archive {
namespace {

// The system's zone, counting the asks.
struct CountingZone {
  int calendars = 0;
  int seconds = 0;
  LocalZone Zone() {
    const LocalZone system = SystemZone();
    return {[this, system](std::int64_t t) {
              ++calendars;
              return system.calendar(t);
            },
            [this, system](std::tm local) {
              ++seconds;
              return system.seconds(local);
            }};
  }
};

// Fifty files written within ten minutes, from the start of a quarter hour.
std::vector<std::int64_t> FileTimes() {
  std::vector<std::int64_t> times;
  for (std::int64_t i = 0; i < 50; ++i) times.push_back(1'767'225'600 + i * 12);
  return times;
}

TEST(StoredDates, AJobsFilesAskTheZoneOnceEachWay) {
  CountingZone counting;
  StoredDates dates(counting.Zone());
  std::vector<double> stored;
  for (const std::int64_t t : FileTimes()) stored.push_back(dates.FromUnixTime(t));
  std::vector<std::int64_t> back;
  for (const double date : stored) back.push_back(dates.ToUnixTime(date).value_or(-1));

  EXPECT_EQ(counting.calendars, 1);
  EXPECT_EQ(counting.seconds, 1);
  EXPECT_EQ(back, FileTimes());  // even seconds, so the 2-second grid keeps them
}

TEST(StoredDates, GiveWhatOneConversionAtATimeGives) {
  StoredDates dates;
  for (std::int64_t t = 315'532'800; t < 4'000'000'000; t += 7'777'777) {
    EXPECT_EQ(dates.FromUnixTime(t), DateFromUnixTime(t)) << t;
    EXPECT_EQ(dates.ToUnixTime(DateFromUnixTime(t)), UnixTimeFromDate(DateFromUnixTime(t))) << t;
  }
}

}  // namespace
}  // namespace travesa::archive
