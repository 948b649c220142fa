#include "paradox/derived_sort_order.h"

#include <algorithm>

namespace travesa::paradox {
namespace {

constexpr char kKeyEnd = 0;  // below both kinds of byte weight

// The text up to its first NUL, and for a case-insensitive key the bytes
// the index stores for it; nullopt where the order does not show one.
std::optional<std::string> DerivedText(const DerivedSortOrder& order, std::string_view text,
                                       bool case_insensitive) {
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::string bytes(text);
  if (!case_insensitive) return bytes;
  for (char& c : bytes) {
    const std::uint8_t upper = order.upper[static_cast<std::uint8_t>(c)];
    if (upper == 0) return std::nullopt;
    c = static_cast<char>(upper);
  }
  return bytes;
}

}  // namespace

// Two bytes per byte of the text: a byte with a weight sorts by it, one
// without after those by its value, so that even texts the order does not
// decide get keys that sort one way.
void AppendDerivedKey(const DerivedSortOrder& order, std::string_view text, bool case_insensitive,
                      std::string& key) {
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  for (char c : text) {
    const auto stored =
        case_insensitive ? order.upper[static_cast<std::uint8_t>(c)] : static_cast<std::uint8_t>(c);
    const auto byte = stored != 0 ? stored : static_cast<std::uint8_t>(c);
    const std::uint8_t weight = order.weight[byte];
    key += static_cast<char>(weight != 0 ? 1 : 2);
    key += static_cast<char>(weight != 0 ? weight : byte);
  }
  key += static_cast<char>(kKeyEnd);
}

std::optional<int> CompareDerived(const DerivedSortOrder& order, std::string_view a, std::string_view b,
                                  bool case_insensitive) {
  const auto text_a = DerivedText(order, a, case_insensitive);
  const auto text_b = DerivedText(order, b, case_insensitive);
  if (!text_a || !text_b) return std::nullopt;
  const auto [at_a, at_b] = std::mismatch(text_a->begin(), text_a->end(), text_b->begin(), text_b->end());
  if (at_a == text_a->end() || at_b == text_b->end())
    return at_a == text_a->end() ? (at_b == text_b->end() ? 0 : -1) : 1;
  const auto x = static_cast<std::uint8_t>(*at_a), y = static_cast<std::uint8_t>(*at_b);
  if (order.SortsBefore(x, y)) return -1;
  if (order.SortsBefore(y, x)) return 1;
  return std::nullopt;
}

}  // namespace travesa::paradox
