#pragma once
// The order of a keyed table's records: by the primary-key fields in turn,
// numbers and dates by their stored bytes (which sort like the values),
// Alpha by the table's sort order.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "paradox/collation.h"
#include "paradox/file_format.h"

namespace travesa::paradox {

class KeyOrder {
 public:
  KeyOrder() = default;
  KeyOrder(const std::vector<format::StoredField>& fields, std::size_t key_field_count,
           Collation collation = Collation::kAnsiIntl);

  std::size_t KeySize() const { return key_size_; }
  // False for an Alpha key in a sort order we cannot order by: such a
  // table keeps the order it was stored in, and Less must not be asked.
  bool CanOrder() const { return bytewise_ || collation_ != Collation::kUnsupported; }
  bool Less(const std::uint8_t* a, const std::uint8_t* b) const {
    return bytewise_ ? std::memcmp(a, b, key_size_) < 0 : LessByParts(a, b);
  }
  // Whether each of `count` records (whole records of `record_size` bytes,
  // back to back) sorts after the one before it, the first after `before`
  // unless that is null: a table's rows in strictly rising key order.
  bool Rising(const std::uint8_t* before, const std::uint8_t* records, std::size_t count,
              std::size_t record_size) const;
  // True when the sort order decides every pair of keys; otherwise Decides
  // says for one pair (a table keeps what the engine stored where it does not).
  bool DecidesEveryPair() const { return bytewise_ || OrdersEveryText(collation_); }
  bool Decides(const std::uint8_t* a, const std::uint8_t* b) const;

  // Sorts row slots by key; `records` holds whole records of `record_size`
  // bytes, slot s at s * record_size.
  void Sort(std::vector<std::uint32_t>::iterator first, std::vector<std::uint32_t>::iterator last,
            const std::uint8_t* records, std::size_t record_size) const;

 private:
  bool LessByParts(const std::uint8_t* a, const std::uint8_t* b) const;

  struct Part {
    std::size_t offset = 0;
    std::size_t width = 0;
    bool alpha = false;
  };
  std::vector<Part> parts_;
  std::size_t key_size_ = 0;
  bool bytewise_ = true;  // no Alpha field: the key's bytes sort as the key
  Collation collation_ = Collation::kAnsiIntl;
};

}  // namespace travesa::paradox
