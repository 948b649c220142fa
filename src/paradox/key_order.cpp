/*
 * Orders the records of a keyed table by the key fields at the start of each record. The
 * constructor cuts the key into parts and notes whether one is Alpha. Without Alpha, Rising and
 * Sort compare raw key bytes, up to the first eight as one integer; otherwise they go through
 * Less, which compares part by part under the collation. Decides tells whether the collation
 * settles a given pair.
 */
#include "paradox/key_order.h"

#include <algorithm>
#include <cstring>

#include "paradox/byte_order.h"
#include "paradox/collation.h"

namespace travesa::paradox {
namespace {

// Text ends at the first zero byte or fills the width: 'ab' in a width of 5 gives length 2. The
// view points into the record's own bytes.
std::string_view AlphaText(const std::uint8_t* p, std::size_t width) {
  const auto* text = reinterpret_cast<const char*>(p);
  const void* nul = std::memchr(text, 0, width);
  return {text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : width};
}

}  // namespace

// The fields must number at least key_field_count. Offsets count from the record's start, so
// widths 4 and 10 give parts at 0 and 4 and key size 14, and a record pointer serves as a key
// pointer.
KeyOrder::KeyOrder(const std::vector<format::StoredField>& fields, std::size_t key_field_count,
                   Collation collation)
    : collation_(collation) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < key_field_count; ++i) {
    const std::size_t width = format::StoredWidth(fields[i]);
    const bool alpha = fields[i].type == format::StoredType::kAlpha;
    parts_.push_back({offset, width, alpha});
    bytewise_ = bytewise_ && !alpha;
    offset += width;
  }
  key_size_ = offset;
}

bool KeyOrder::LessByParts(const std::uint8_t* a, const std::uint8_t* b) const {
  for (const auto& part : parts_) {
    int c = part.alpha ? CompareText(collation_, AlphaText(a + part.offset, part.width),
                                     AlphaText(b + part.offset, part.width))
                       : std::memcmp(a + part.offset, b + part.offset, part.width);
    // Texts equal in the sort order still differ in their bytes; the bytes
    // decide so that the order is total.
    if (c == 0 && part.alpha) c = std::memcmp(a + part.offset, b + part.offset, part.width);
    if (c != 0) return c < 0;
  }
  return false;
}

bool KeyOrder::Rising(const std::uint8_t* before, const std::uint8_t* records, std::size_t count,
                      std::size_t record_size) const {
  const std::uint8_t* last = before;
  if (!bytewise_) {
    for (std::size_t i = 0; i < count; last = records + i * record_size, ++i)
      if (last != nullptr && !Less(last, records + i * record_size)) return false;
    return true;
  }
  // As Sort: the first eight bytes as one integer decide most pairs.
  const int head = static_cast<int>(std::min<std::size_t>(8, key_size_));
  const std::size_t rest = key_size_ - static_cast<std::size_t>(head);
  std::uint64_t last_head = last != nullptr ? format::GetBigEndian(last, head) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = records + i * record_size;
    const std::uint64_t record_head = format::GetBigEndian(record, head);
    // Equal keys fail too: after equal heads the remaining bytes must be greater, and without
    // remaining bytes the keys are the same.
    if (last != nullptr &&
        (record_head < last_head ||
         (record_head == last_head && (rest == 0 || std::memcmp(last + head, record + head, rest) >= 0))))
      return false;
    last = record;
    last_head = record_head;
  }
  return true;
}

bool KeyOrder::Decides(const std::uint8_t* a, const std::uint8_t* b) const {
  if (DecidesEveryPair()) return true;
  // The first part whose bytes differ gives the answer; later parts cannot change the order. Keys
  // with the same bytes count as decided.
  for (const auto& part : parts_) {
    if (std::memcmp(a + part.offset, b + part.offset, part.width) == 0) continue;
    return !part.alpha || CompareIfDecided(collation_, AlphaText(a + part.offset, part.width),
                                           AlphaText(b + part.offset, part.width), false)
                              .has_value();
  }
  return true;
}

void KeyOrder::Sort(std::vector<std::uint32_t>::iterator first, std::vector<std::uint32_t>::iterator last,
                    const std::uint8_t* records, std::size_t record_size) const {
  if (!bytewise_) {
    // Only keys with the same bytes tie here, and a stable sort keeps those in the order the range
    // came in.
    std::stable_sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
      return Less(records + a * record_size, records + b * record_size);
    });
    return;
  }
  // Without a key every record ties, and ties keep the order they were added in.
  if (key_size_ == 0) {
    std::sort(first, last);
    return;
  }
  // Most keys are decided by their first eight bytes: sort on those as one
  // integer and look further only on a tie.
  const int head = static_cast<int>(std::min<std::size_t>(8, key_size_));
  // The early return for an empty key keeps the shift below 64, the integer's width; a three-byte
  // key gives head 3 and shift 40.
  const int shift = 8 * (8 - head);
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  keyed.reserve(static_cast<std::size_t>(last - first));
  for (auto it = first; it != last; ++it) {
    keyed.emplace_back(format::GetBigEndian(records + *it * record_size, head) << shift, *it);
  }
  const std::size_t rest = key_size_ - static_cast<std::size_t>(head);
  std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (rest > 0) {
      const int c =
          std::memcmp(records + a.second * record_size + head, records + b.second * record_size + head, rest);
      if (c != 0) return c < 0;
    }
    // std::sort is not stable, so equal keys fall back on the slot number, lower first.
    return a.second < b.second;
  });
  for (const auto& k : keyed) *first++ = k.second;
}

}  // namespace travesa::paradox
