#pragma once
// The set of primary keys of a table, for telling at once whether a posted
// row repeats a key. Holds row slots only; the key bytes stay in the table's
// record storage and are reached through the accessor given to each call,
// so the set survives the storage growing or moving.

#include <cstdint>
#include <string_view>
#include <vector>

namespace travesa::paradox {

class KeySet {
 public:
  // `key_of(slot)` gives the key bytes of a row slot.
  template <typename KeyOf>
  bool Insert(std::uint32_t slot, KeyOf key_of);  // false when the key is already there
  // For a key above every key in the set (a row appended in key order),
  // which cannot repeat one: it is only noted, and hashed when a later call
  // needs it, so that an import appending in key order probes nothing.
  void InsertAboveAll(std::uint32_t slot) { pending_.push_back(slot); }
  // Room for `count` more slots noted by InsertAboveAll.
  void Reserve(std::size_t count) { pending_.reserve(pending_.size() + count); }
  template <typename KeyOf>
  void Erase(std::uint32_t slot, KeyOf key_of);

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  static std::uint64_t Hash(std::string_view key);
  template <typename KeyOf>
  void Grow(KeyOf key_of);
  template <typename KeyOf>
  void Settle(KeyOf key_of);
  std::size_t Home(std::string_view key) const { return Hash(key) & (slots_.size() - 1); }

  std::vector<std::uint32_t> slots_;  // open addressing, linear probing
  std::size_t size_ = 0;
  std::vector<std::uint32_t> pending_;  // noted by InsertAboveAll, not hashed yet
};

inline std::uint64_t KeySet::Hash(std::string_view key) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ key.size();
  for (unsigned char c : key) h = (h ^ c) * 0x100000001B3ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

template <typename KeyOf>
void KeySet::Grow(KeyOf key_of) {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, kEmpty);
  for (std::uint32_t slot : old) {
    if (slot == kEmpty) continue;
    std::size_t i = Home(key_of(slot));
    while (slots_[i] != kEmpty) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

template <typename KeyOf>
void KeySet::Settle(KeyOf key_of) {
  for (const std::uint32_t slot : pending_) {
    if (2 * (size_ + 1) > slots_.size()) Grow(key_of);
    std::size_t i = Home(key_of(slot));
    while (slots_[i] != kEmpty) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
    ++size_;
  }
  pending_.clear();
}

template <typename KeyOf>
bool KeySet::Insert(std::uint32_t slot, KeyOf key_of) {
  Settle(key_of);
  if (2 * (size_ + 1) > slots_.size()) Grow(key_of);
  const std::string_view key = key_of(slot);
  std::size_t i = Home(key);
  for (; slots_[i] != kEmpty; i = (i + 1) & (slots_.size() - 1)) {
    if (key_of(slots_[i]) == key) return false;
  }
  slots_[i] = slot;
  ++size_;
  return true;
}

template <typename KeyOf>
void KeySet::Erase(std::uint32_t slot, KeyOf key_of) {
  Settle(key_of);
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key_of(slot));
  while (slots_[i] != slot) {
    if (slots_[i] == kEmpty) return;
    i = (i + 1) & mask;
  }
  // Shift later members of the probe run back so none is cut off from home.
  for (std::size_t j = (i + 1) & mask; slots_[j] != kEmpty; j = (j + 1) & mask) {
    const std::size_t home = Home(key_of(slots_[j]));
    const bool stays = (i <= j) ? (i < home && home <= j) : (i < home || home <= j);
    if (!stays) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = kEmpty;
  --size_;
}

}  // namespace travesa::paradox
