/*
 * Builds the tree upward from the leaf entry counts, grouping each level's entries into blocks
 * until what is left fits in one root block, and adds up the blocks that result.
 */
#include "paradox/index_tree_shape.h"

#include <utility>

namespace travesa::paradox::format {

std::size_t IndexTreeShape::BlockCount() const {
  std::size_t blocks = 0;
  for (const auto& level : block_sizes) blocks += level.size();
  return blocks;
}

IndexTreeShape ShapeIndexTree(std::vector<std::size_t> leaf_counts, std::size_t fill) {
  IndexTreeShape shape;
  shape.counts.push_back(std::move(leaf_counts));
  while (shape.counts.back().size() > fill) {
    const std::vector<std::size_t>& below = shape.counts.back();
    std::vector<std::size_t> sizes;
    std::vector<std::size_t> above;
    for (const std::size_t count : below) {
      // With fill 3, counts of 20000, 10000 and 5000 give one block of two entries (30000) and one
      // of a single entry, because 35000 would pass 32767.
      const bool open = !sizes.empty() && sizes.back() < fill && above.back() + count <= kLargestEntryCount;
      if (!open) {
        sizes.push_back(0);
        above.push_back(0);
      }
      ++sizes.back();
      above.back() += count;
    }
    // No entry could share a block with its neighbour, so another pass would repeat this level
    // without end.
    if (above.size() == below.size()) {
      shape.fits = false;
      return shape;
    }
    shape.block_sizes.push_back(std::move(sizes));
    shape.counts.push_back(std::move(above));
  }
  if (!shape.counts.back().empty()) shape.block_sizes.push_back({shape.counts.back().size()});
  return shape;
}

}  // namespace travesa::paradox::format
