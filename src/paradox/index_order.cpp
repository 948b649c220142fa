#include "paradox/index_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "base/message_text.h"
#include "paradox/collation.h"
#include "paradox/messages.h"
#include "paradox/paradox.h"

namespace travesa::paradox {
namespace {

// Appends the sort key of one field's record bytes: Alpha by the table's
// collation, every other type as stored (its bytes already sort like its
// values); inverted for a descending field.
void AppendFieldKey(const format::StoredField& field, std::string_view bytes, Collation collation,
                    bool descending, bool case_insensitive, std::string& key) {
  const std::size_t start = key.size();
  if (field.type == format::StoredType::kAlpha)
    AppendCollationKey(collation, bytes, case_insensitive, key);
  else
    key.append(bytes);
  if (descending)
    for (std::size_t i = start; i < key.size(); ++i) key[i] = static_cast<char>(~key[i]);
}

// Sorts unique byte keys held back to back in one buffer. Thirty-two key
// bytes at a time are compared as four integers; runs that tie on them are
// sorted again on the next thirty-two (zero padding keeps a shorter key
// first). Index keys share long prefixes (names), which this settles
// without comparing whole keys.
class KeySorter {
 public:
  KeySorter(const std::string& keys, const std::vector<std::size_t>& key_start)
      : keys_(keys), start_(key_start) {}

  std::vector<std::uint32_t> Order() {
    const std::size_t n = start_.size() - 1;
    items_.resize(n);
    for (std::size_t r = 0; r < n; ++r) items_[r].record = static_cast<std::uint32_t>(r);
    SortFrom(0, n, 0);
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = items_[i].record;
    return order;
  }

 private:
  static constexpr std::size_t kWords = 4;
  static constexpr std::size_t kChunk = 8 * kWords;
  struct Item {
    std::array<std::uint64_t, kWords> chunk{};
    std::uint32_t record = 0;
  };

  static std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }

  std::string_view Key(std::uint32_t r) const {
    return std::string_view(keys_).substr(start_[r], start_[r + 1] - start_[r]);
  }

  void SortFrom(std::size_t begin, std::size_t end, std::size_t depth) {
    bool longer_keys = false;
    for (std::size_t i = begin; i < end; ++i) {
      std::uint8_t bytes[kChunk] = {};
      const std::string_view key = Key(items_[i].record);
      if (key.size() > depth) std::memcpy(bytes, key.data() + depth, std::min(key.size() - depth, kChunk));
      longer_keys = longer_keys || key.size() > depth + kChunk;
      for (std::size_t w = 0; w < kWords; ++w) items_[i].chunk[w] = LoadBigEndian64(bytes + 8 * w);
    }
    const auto first = items_.begin() + static_cast<long>(begin);
    const auto last = items_.begin() + static_cast<long>(end);
    std::sort(first, last, [](const Item& a, const Item& b) { return a.chunk < b.chunk; });
    if (!longer_keys) return;
    for (auto run = first; run != last;) {
      const auto run_end =
          std::find_if(run + 1, last, [&](const Item& item) { return item.chunk != run->chunk; });
      if (run_end - run > 1)
        SortFrom(static_cast<std::size_t>(run - items_.begin()),
                 static_cast<std::size_t>(run_end - items_.begin()), depth + kChunk);
      run = run_end;
    }
  }

  const std::string& keys_;
  const std::vector<std::size_t>& start_;
  std::vector<Item> items_;
};

// Keys of at most this many bytes, of fields of fixed width (no Alpha), are
// sorted by radix, a pass for each byte.
constexpr std::size_t kRadixKeyBytes = 4;

// The width of the index fields' keys when none is Alpha (so every key has
// that width); nullopt otherwise.
std::optional<std::size_t> FixedKeyWidth(const TableImage& image, const std::vector<std::size_t>& fields) {
  std::size_t width = 0;
  for (std::size_t f : fields) {
    if (image.stored_fields[f].type == format::StoredType::kAlpha) return std::nullopt;
    width += format::StoredWidth(image.stored_fields[f]);
  }
  return width;
}

// Record positions sorted by radix on their keys' bytes, read from the
// records themselves, a byte at a time from the last, passing over the bytes
// all keys share. Each pass keeps the order of ties, so keys that tie stay
// in position order. Only positions are held: once for a key that differs in
// one byte alone (the rows need not be listed before the first pass), twice
// for more.
std::vector<std::uint32_t> RadixOrder(const TableImage& image, const std::vector<std::size_t>& fields,
                                      bool descending) {
  std::vector<std::size_t> byte_at;  // where each key byte lies in a record
  for (std::size_t f : fields) {
    const std::size_t offset = image.FieldOffset(f);
    for (std::size_t b = 0; b < format::StoredWidth(image.stored_fields[f]); ++b)
      byte_at.push_back(offset + b);
  }
  const std::size_t n = image.record_count;
  std::vector<std::uint32_t> order, next;  // no order yet: the positions as they come
  const auto* records = reinterpret_cast<const std::uint8_t*>(image.records.data());
  const std::uint8_t flip = descending ? 0xFF : 0;
  for (std::size_t j = byte_at.size(); j-- > 0;) {
    const std::uint8_t* byte = records + byte_at[j];
    const auto digit = [&](std::uint32_t r) { return byte[r * image.record_size] ^ flip; };
    std::array<std::size_t, 257> start{};
    for (std::uint32_t r = 0; r < n; ++r) ++start[digit(r) + 1];
    if (std::find(start.begin() + 1, start.end(), n) != start.end()) continue;
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    next.resize(n);
    if (order.empty()) {
      for (std::uint32_t r = 0; r < n; ++r) next[start[digit(r)]++] = r;
    } else {
      for (const std::uint32_t r : order) next[start[digit(r)]++] = r;
    }
    order.swap(next);
  }
  if (order.empty()) {
    order.resize(n);
    for (std::size_t r = 0; r < n; ++r) order[r] = static_cast<std::uint32_t>(r);
  }
  return order;
}

// In a sort order known only in part, the order found is the engine's
// where the order decides each record against the next (the first record
// against itself: a case-insensitive key needs the byte stored for each of
// its bytes). Throws for the first text field where it does not.
void CheckDecided(const TableImage& image, const std::vector<std::uint32_t>& order,
                  const std::vector<std::size_t>& fields, bool case_insensitive) {
  const Collation collation = CollationOf(image.layout.sort_order_name, image.layout.sort_order);
  if (OrdersEveryText(collation)) return;
  const RecordFieldBytes field_bytes(image);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t before = order[i == 0 ? 0 : i - 1];
    for (std::size_t f : fields) {
      const std::string_view a = field_bytes(before, f), b = field_bytes(order[i], f);
      if (image.stored_fields[f].type != format::StoredType::kAlpha) {
        if (a != b) break;
        continue;
      }
      const auto c = CompareIfDecided(collation, a, b, case_insensitive);
      if (!c)
        throw Error(
            base::WithNames(messages::kSortOrderCannotOrderIndex,
                            {image.file_name, image.layout.sort_order_name, image.stored_fields[f].name}));
      if (*c != 0) break;
    }
  }
}

}  // namespace

// The keys of all records sit in one buffer; they are unique, since each
// ends with the record's position, and the image holds its records in
// primary-key order.
std::vector<std::uint32_t> SecondaryIndexOrder(const TableImage& image,
                                               const std::vector<std::size_t>& fields, bool descending,
                                               bool case_insensitive) {
  const std::size_t n = image.record_count;
  const RecordFieldBytes field_bytes(image);
  const Collation collation = CollationOf(image.layout.sort_order_name, image.layout.sort_order);
  // Fewer than two records are in order in any sort order.
  for (std::size_t f : fields) {
    if (n > 1 && collation == Collation::kUnsupported &&
        image.stored_fields[f].type == format::StoredType::kAlpha)
      throw Error(
          base::WithNames(messages::kSortOrderCannotOrderIndex,
                          {image.file_name, image.layout.sort_order_name, image.stored_fields[f].name}));
  }
  if (const auto width = FixedKeyWidth(image, fields); width && *width <= kRadixKeyBytes)
    return RadixOrder(image, fields, descending);
  std::string keys;
  std::vector<std::size_t> key_start(n + 1);
  for (std::size_t r = 0; r < n; ++r) {
    if (r == 1) keys.reserve(keys.size() * n * 5 / 4);  // Alpha keys vary in length
    key_start[r] = keys.size();
    for (std::size_t f : fields)
      AppendFieldKey(image.stored_fields[f], field_bytes(r, f), collation, descending, case_insensitive,
                     keys);
    for (int shift = 24; shift >= 0; shift -= 8) keys += static_cast<char>((r >> shift) & 0xFF);
  }
  key_start[n] = keys.size();
  std::vector<std::uint32_t> order = KeySorter(keys, key_start).Order();
  CheckDecided(image, order, fields, case_insensitive);
  return order;
}

}  // namespace travesa::paradox
