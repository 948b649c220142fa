#pragma once
// A count as the user reads it in the reports: thousands grouped with a
// dot, as Spanish writes them ("460.804").

#include <cstddef>
#include <string>

namespace travesa::base {

inline std::string GroupedNumber(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
    text += digits[i];
  }
  return text;
}

}  // namespace travesa::base
