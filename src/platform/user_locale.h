#pragma once
// The user's number and date conventions, as far as stored texts need them:
// a plain value, read from the desktop by platform_desktop
// (desktop/system_locale.h) and handed to the layers that write texts.

#include <string>

namespace travesa::platform {

struct UserLocale {
  char decimal_separator = '.';
  // A date pattern as the desktop gives it: d, dd, M, MM, yy and yyyy, ddd,
  // dddd, MMM and MMMM for English day and month names, 'quoted' text and
  // any other character as it is, e.g. "dd/MM/yyyy".
  std::string short_date_format = "dd/MM/yyyy";

  // year-month-day in short_date_format.
  std::string FormatDate(int year, int month, int day) const;
  // Today's local date in short_date_format.
  std::string Today() const;
};

}  // namespace travesa::platform
