#pragma once
// Sort orders known only from the engine's own indexes. Their tables
// (derived_sort_order_tables.cpp) are written by tools/derive_sort_orders from
// engine-made tables, and docs/sort-orders.md shows the evidence for each
// weight. They hold what those indexes show and nothing more: one level
// (no index ever showed two different bytes sorting alike), and bytes no
// index ever placed have no weight.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace travesa::paradox {

struct DerivedSortOrder {
  // A rank for each byte (from 1) that keeps every order the evidence
  // shows; 0 where no index shows where the byte sorts.
  std::array<std::uint8_t, 256> weight;
  // The byte a case-insensitive index stores for each byte of the text; 0
  // where no index shows it.
  std::array<std::uint8_t, 256> upper;
  // The bytes each byte is shown to sort before (directly or through
  // others), as 256 bits from byte 0. Two bytes neither of which sorts
  // before the other are not ordered by the evidence.
  std::array<std::array<std::uint64_t, 4>, 256> before;

  bool SortsBefore(std::uint8_t a, std::uint8_t b) const { return (before[a][b / 64] >> (b % 64) & 1) != 0; }
};

// The engine's DBWINUS0 order of Windows-1252 text.
extern const DerivedSortOrder kDbwinus0Order;

// Negative, zero or positive as `a` sorts before, with or after `b` (as
// a key of a case-insensitive index or not; texts end at a NUL byte);
// nullopt where the order does not decide it: the bytes at which the texts
// first differ are not ordered (one text starting the other sorts first),
// or a case-insensitive key holds a byte whose stored form is not known.
std::optional<int> CompareDerived(const DerivedSortOrder& order, std::string_view a, std::string_view b,
                                  bool case_insensitive);

// Appends a self-delimiting key for `text` whose bytes sort as
// CompareDerived orders the texts it decides.
void AppendDerivedKey(const DerivedSortOrder& order, std::string_view text, bool case_insensitive,
                      std::string& key);

}  // namespace travesa::paradox
