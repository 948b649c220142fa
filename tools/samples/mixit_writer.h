#pragma once
// Builds the files of a Mixit folder, for tests and the demo's samples.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace travesa::test {

using MixitNumber = std::array<std::uint8_t, 4>;

// A float in the Microsoft Binary Format (exponent biased by 129 in the last
// byte, sign in bit 7 of the third).
inline MixitNumber EncodeMixitNumber(float value) {
  if (value == 0) return {0, 0, 0, 0};
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t exponent = ((bits >> 23) & 0xFF) + 2;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  return {static_cast<std::uint8_t>(fraction), static_cast<std::uint8_t>(fraction >> 8),
          static_cast<std::uint8_t>(((bits >> 24) & 0x80) | (fraction >> 16)),
          static_cast<std::uint8_t>(exponent)};
}

inline std::string Padded(std::string_view text, std::size_t width, char pad = ' ') {
  std::string field(text.substr(0, width));
  field.resize(width, pad);
  return field;
}

inline std::string Bytes(const MixitNumber& number) { return std::string(number.begin(), number.end()); }

struct NutrientRecord {
  std::string name, unit;
};

inline std::string NutrientFile(const std::vector<NutrientRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += Padded(r.name, 10) + Padded(r.unit, 7);
  return bytes;
}

// One 256-byte FEED.DAT record; slots without a value hold zero.
inline std::string FeedRecord(std::string_view name, char feed_class,
                              const std::map<int, MixitNumber>& values = {}) {
  std::string bytes = Padded(name, 19) + feed_class;
  for (int slot = 2; slot <= 60; ++slot) {
    const auto found = values.find(slot);
    bytes += Bytes(found == values.end() ? MixitNumber{} : found->second);
  }
  return bytes;
}

struct ListRestriction {
  std::uint16_t code;
  MixitNumber min, max;
};

inline std::string ListFile(std::uint16_t count, std::string_view name,
                            const std::vector<ListRestriction>& restrictions) {
  std::string bytes{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
  bytes += std::string(8, 'x') + Padded(name, 30);
  for (const auto& r : restrictions) {
    bytes += {static_cast<char>(r.code & 0xFF), static_cast<char>(r.code >> 8)};
    bytes += Bytes(r.min) + Bytes(r.max);
  }
  return bytes;
}

// A whole folder, for tests and the sample generator that need a Mixit
// source on disk rather than its bytes.
struct MixitNutrient {
  std::string name;  // at most 10 bytes
  std::string unit;  // at most 7 bytes
};

struct MixitFeed {
  std::string name;  // at most 19 bytes
  char class_char = '0';
  std::vector<float> values;  // slots 2, 3, ... in order; missing ones are 0
};

struct MixitRestriction {
  std::uint16_t code = 0;  // a nutrient slot (NLIST) or a feed position (ILIST)
  float min = 0, max = 0;
};

struct MixitList {
  std::string file_name;  // "NLIST01", "ILIST1", ...
  std::string name;       // at most 30 bytes
  std::vector<MixitRestriction> restrictions;
};

struct MixitFolder {
  std::vector<MixitNutrient> nutrients;  // slots 2, 3, ... in order
  std::vector<MixitFeed> feeds;
  std::vector<MixitList> lists;
};

inline void WriteMixitBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Writes NUTRIENT.DAT (INGREDIENT record first), FEED.DAT and the list files.
inline void WriteMixitFolder(const std::filesystem::path& folder, const MixitFolder& data) {
  std::filesystem::create_directories(folder);
  std::vector<NutrientRecord> nutrients{{"INGREDIENT", ""}};
  for (const auto& n : data.nutrients) nutrients.push_back({n.name, n.unit});
  WriteMixitBytes(folder / "NUTRIENT.DAT", NutrientFile(nutrients));

  std::string feeds;
  for (const auto& feed : data.feeds) {
    std::map<int, MixitNumber> values;
    for (std::size_t i = 0; i < feed.values.size(); ++i)
      values[static_cast<int>(i) + 2] = EncodeMixitNumber(feed.values[i]);
    feeds += FeedRecord(feed.name, feed.class_char, values);
  }
  WriteMixitBytes(folder / "FEED.DAT", feeds);

  for (const auto& list : data.lists) {
    std::vector<ListRestriction> restrictions;
    for (const auto& r : list.restrictions)
      restrictions.push_back({r.code, EncodeMixitNumber(r.min), EncodeMixitNumber(r.max)});
    WriteMixitBytes(folder / list.file_name,
                    ListFile(static_cast<std::uint16_t>(restrictions.size()), list.name, restrictions));
  }
}

}  // namespace travesa::test
