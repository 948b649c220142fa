#pragma once
// Today's date on the user's calendar: stored dates and the texts that name
// the day of an import both start from it.

namespace travesa::base {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date now in the local time zone (TZ, else the system's).
CivilDate LocalToday();

}  // namespace travesa::base
