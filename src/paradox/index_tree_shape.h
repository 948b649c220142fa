#pragma once
// How an index tree over a data file is cut into levels and blocks, from the
// number of records under each leaf entry alone. The writer lays its blocks
// out by it, and the capacity check asks it whether a number of records
// would still build, so both agree on when a table is full.

#include <cstddef>
#include <vector>

namespace travesa::paradox::format {

// An upper entry counts the records below it in a signed 16-bit field.
inline constexpr std::size_t kLargestEntryCount = 0x7FFF;

struct IndexTreeShape {
  // Per level, leaves first: the entries in each of its blocks. The last
  // level is the root, one block.
  std::vector<std::vector<std::size_t>> block_sizes;
  // Per level, leaves first: the records each entry counts.
  std::vector<std::vector<std::size_t>> counts;
  // False when some level's entries could not be paired at all without an
  // entry counting past kLargestEntryCount: the format cannot hold the tree.
  bool fits = true;

  std::size_t BlockCount() const;
};

// Cuts the levels above `leaf_counts` into blocks of at most `fill` entries,
// closing a block early when one more entry would take its count past
// kLargestEntryCount, until one block holds a level.
IndexTreeShape ShapeIndexTree(std::vector<std::size_t> leaf_counts, std::size_t fill);

}  // namespace travesa::paradox::format
