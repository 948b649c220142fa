#include "base/local_date.h"
#include "paradox/paradox.h"

namespace travesa::paradox {
namespace {

// Days from 1 January 1970 in the proleptic Gregorian calendar.
std::int64_t DaysFromEpoch(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 1 January 0001 is day 1.
constexpr std::int64_t kDayOneFromEpoch = -719162;

}  // namespace

Date DateFromCivil(int year, int month, int day) {
  return Date{static_cast<std::int32_t>(DaysFromEpoch(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                        kDayOneFromEpoch + 1)};
}

Date Today() {
  const base::CivilDate today = base::LocalToday();
  return DateFromCivil(today.year, today.month, today.day);
}

}  // namespace travesa::paradox
