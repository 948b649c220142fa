#pragma once
// Today's date on the user's calendar: stored dates and the texts that name
// the day of an import both start from it. Also the day count every stored
// date format is reckoned from.

#include <cstdint>
#include <ctime>
#include <optional>

namespace travesa::base {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date now in the local time zone (TZ, else the system's).
CivilDate LocalToday();

// The calendar fields of a time in seconds since 1970, in the local time
// zone or in UTC; nullopt when the system cannot express it.
std::optional<std::tm> LocalCalendar(std::int64_t unix_seconds);
std::optional<std::tm> UtcCalendar(std::int64_t unix_seconds);
// Back from local calendar fields to seconds since 1970 (mktime, which
// settles whether summer time applies); nullopt when it cannot.
std::optional<std::int64_t> LocalSeconds(std::tm calendar);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar
// (negative before it).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
std::int64_t DaysFromCivil(const CivilDate& date);

}  // namespace travesa::base
