#pragma once
// The date an entry records: local time on the DOS 2-second grid, as days
// since 30 December 1899 (a Windows date-time value).

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <unordered_map>

namespace travesa::archive {

// How local time is asked of the system (base::LocalCalendar and
// base::LocalSeconds); a test counts the asks.
struct LocalZone {
  std::function<std::optional<std::tm>(std::int64_t unix_seconds)> calendar;
  std::function<std::optional<std::int64_t>(std::tm local)> seconds;
};
LocalZone SystemZone();

// Converts the times of one job, asking the zone once for each quarter hour
// they fall in: a job's files were mostly written within minutes of each
// other, and each ask costs registry reads on Windows (about fifty per job
// under Wine when every entry asked). Every time zone since 1980 changes
// its offset on a quarter hour, so one offset holds for the whole quarter.
class StoredDates {
 public:
  explicit StoredDates(LocalZone zone = SystemZone());

  // Local time rounded down to an even second; 0 when the zone cannot
  // express it.
  double FromUnixTime(std::int64_t seconds);
  // nullopt when the date lies outside what a DOS date can hold (1980-2107).
  std::optional<std::int64_t> ToUnixTime(double date);

 private:
  LocalZone zone_;
  // Local minus UTC seconds, by quarter hour of UTC and of local time.
  std::unordered_map<std::int64_t, std::optional<std::int64_t>> offset_at_utc_;
  std::unordered_map<std::int64_t, std::optional<std::int64_t>> offset_at_local_;
};

// One conversion, for a caller with a single time to convert.
double DateFromUnixTime(std::int64_t seconds);
std::optional<std::int64_t> UnixTimeFromDate(double date);

}  // namespace travesa::archive
