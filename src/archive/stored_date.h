#pragma once
// The date an entry records: local time on the DOS 2-second grid, as days
// since 30 December 1899 (a Windows date-time value).

#include <cstdint>
#include <optional>

namespace travesa::archive {

// Local time rounded down to an even second.
double DateFromUnixTime(std::int64_t seconds);
// nullopt when the date lies outside what a DOS date can hold (1980-2107).
std::optional<std::int64_t> UnixTimeFromDate(double date);

}  // namespace travesa::archive
