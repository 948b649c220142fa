#pragma once
// The user's number and date conventions, as far as stored texts need them.

#include <string>

namespace travesa::platform {

struct UserLocale {
  char decimal_separator = '.';
  // A date pattern of d, dd, M, MM, yy and yyyy with literal separators,
  // e.g. "dd/MM/yyyy".
  std::string short_date_format = "dd/MM/yyyy";

  // The settings of the user's locale (the environment's LC_* / LANG).
  static UserLocale FromSystem();

  // year-month-day in short_date_format.
  std::string FormatDate(int year, int month, int day) const;
  // Today's local date in short_date_format.
  std::string Today() const;
};

}  // namespace travesa::platform
