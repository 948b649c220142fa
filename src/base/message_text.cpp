/*
 * Fills patterns in one pass from left to right, searching only the pattern and never the names
 * put in.
 */
#include "base/message_text.h"

namespace travesa::base {

std::string WithName(std::string_view pattern, std::string_view name) { return WithNames(pattern, {name}); }

std::string WithNames(std::string_view pattern, std::initializer_list<std::string_view> names) {
  std::string text;
  auto next = names.begin();
  std::size_t from = 0;
  // Names left over once the marks run out are dropped.
  for (std::size_t at = pattern.find("%s"); at != std::string_view::npos && next != names.end();
       at = pattern.find("%s", from)) {
    text.append(pattern.substr(from, at - from)).append(*next++);
    from = at + 2;
  }
  return text.append(pattern.substr(from));
}

}  // namespace travesa::base
