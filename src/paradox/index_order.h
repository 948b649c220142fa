#pragma once
// The order of a table's records in one of its secondary indexes: by the
// index fields (Alpha in the table's sort order, every other type by value,
// all inverted when descending), then by the primary key ascending.

#include <cstdint>
#include <string_view>
#include <vector>

#include "paradox/table_image.h"

namespace travesa::paradox {

// The bytes of each field of a record, with the field offsets worked out once.
class RecordFieldBytes {
 public:
  explicit RecordFieldBytes(const TableImage& image) : image_(image) {
    for (std::size_t f = 0; f <= image.stored_fields.size(); ++f) offsets_.push_back(image.FieldOffset(f));
  }
  std::string_view operator()(std::size_t record, std::size_t field) const {
    return image_.Record(record).substr(offsets_[field], offsets_[field + 1] - offsets_[field]);
  }
  std::size_t Offset(std::size_t field) const { return offsets_[field]; }

 private:
  const TableImage& image_;
  std::vector<std::size_t> offsets_;
};

// Record positions (from 0) of the image in index order; `fields` are the
// index fields' positions in the table. Throws Error for an Alpha index
// field in a sort order we cannot order by.
std::vector<std::uint32_t> SecondaryIndexOrder(const TableImage& image,
                                               const std::vector<std::size_t>& fields, bool descending,
                                               bool case_insensitive);

}  // namespace travesa::paradox
