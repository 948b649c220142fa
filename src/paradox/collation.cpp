#include "paradox/collation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "paradox/derived_sort_order.h"

namespace travesa::paradox {
namespace {

// Weight bytes: the key terminator sorts below every second-level weight,
// and those below every first-level weight, so a shorter text sorts first.
constexpr std::uint8_t kTerminator = 0x00;
constexpr std::uint8_t kSecondLevelBase = 0x01;  // + accent/case rank (0..12)
constexpr std::uint8_t kFirstLevelBase = 0x10;   // + letter rank (0..171)

struct Weight {
  std::uint8_t first = 0;      // rank on the first level
  std::uint8_t second = 0;     // accent/case rank + 1; 0 = the byte has none
  std::uint8_t expansion = 0;  // the byte counts as itself followed by this one
};

using WeightTable = std::array<Weight, 256>;

// Two letters that sort as one (Spanish "ch", "ll").
struct Contraction {
  char first = 0;
  char second = 0;
  Weight weight;
};

// Gives the letter `base` (uppercase ASCII) its variants in second-level
// order; every variant sorts as `base` on the first level.
constexpr void Letter(WeightTable& table, char base, std::string_view variants_in_order) {
  std::uint8_t rank = 1;
  for (char c : variants_in_order) {
    auto& w = table[static_cast<std::uint8_t>(c)];
    w.first = static_cast<std::uint8_t>(base);
    w.second = rank++;
  }
}

// Variants that share a rank (the umlauts, the thorns) or expand.
constexpr void Variant(WeightTable& table, std::uint8_t byte, char base, std::uint8_t second,
                       char expansion = 0) {
  table[byte] = Weight{static_cast<std::uint8_t>(base), second, static_cast<std::uint8_t>(expansion)};
}

constexpr WeightTable BuildWeights() {
  WeightTable t{};
  // Symbols and digits keep their code order; the brackets and the rest of
  // ASCII follow the letters, then the upper half of the code page.
  for (int b = 0; b <= 64; ++b) t[b].first = static_cast<std::uint8_t>(b);
  for (int b = 91; b <= 96; ++b) t[b].first = static_cast<std::uint8_t>(b + 2);
  for (int b = 123; b <= 127; ++b) t[b].first = static_cast<std::uint8_t>(b - 24);
  for (int b = 128; b <= 191; ++b) t[b].first = static_cast<std::uint8_t>(b - 22);

  // Plain letters: lowercase first, then uppercase.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const char lower_then_upper[2] = {static_cast<char>(c - 'A' + 'a'), c};
    Letter(t, c, std::string_view(lower_then_upper, 2));
  }
  // Letters with accented forms, in their second-level order (Windows-1252).
  Letter(t, 'A',
         "a\xE1\xE0\xE2\xE3"
         "A\xC1\xC0\xC2\xC3");
  Letter(t, 'C',
         "c\xE7"
         "C\xC7");
  Letter(t, 'D',
         "d\xF0"
         "D\xD0");
  Letter(t, 'E',
         "e\xEB\xE9\xE8\xEA"
         "E\xCB\xC9\xC8\xCA");
  Letter(t, 'I',
         "i\xEF\xED\xEC\xEE"
         "I\xCF\xCD\xCC\xCE");
  Letter(t, 'N',
         "n\xF1"
         "N\xD1");
  Letter(t, 'O',
         "o\xF3\xF2\xF4\xF5\xF8"
         "O\xD3\xD2\xD4\xD5\xD8");
  Letter(t, 'U',
         "u\xFA\xF9\xFB"
         "U\xDA\xD9\xDB");
  Letter(t, 'Y',
         "y\xFF\xFD"
         "Y\xDD");
  Variant(t, 0xE4, 'A', 11, 'e');  // ä = ae
  Variant(t, 0xC4, 'A', 11, 'E');  // Ä = AE
  Variant(t, 0xF6, 'O', 13, 'e');  // ö = oe
  Variant(t, 0xD6, 'O', 13, 'E');  // Ö = OE
  Variant(t, 0xFC, 'U', 9, 'e');   // ü = ue
  Variant(t, 0xDC, 'U', 9, 'E');   // Ü = UE
  Variant(t, 0xDF, 'S', 3, 's');   // ß = ss
  Variant(t, 0xFE, 'T', 3, 'h');   // þ = th
  Variant(t, 0xDE, 'T', 3, 'H');   // Þ = TH
  // Letters that sort on their own.
  t[0xE5].first = 91;   // å
  t[0xC5].first = 92;   // Å
  t[0xE6].first = 104;  // æ
  t[0xC6].first = 105;  // Æ
  t[0xD7].first = 170;  // ×
  t[0xF7].first = 171;  // ÷
  return t;
}

// ANSII850, the engine's "multilingual Latin I" order of Windows-1252 text
// (the published language-driver table): symbols and digits by code, the
// letters' case and accents all on the second level, lowercase first.
constexpr WeightTable BuildAnsiI850Weights() {
  WeightTable t{};
  for (int b = 0; b <= 64; ++b) t[b].first = static_cast<std::uint8_t>(b);
  for (int b = 91; b <= 96; ++b) t[b].first = static_cast<std::uint8_t>(b);
  for (int b = 123; b <= 169; ++b) t[b].first = static_cast<std::uint8_t>(b - 26);
  for (int b = 171; b <= 185; ++b) t[b].first = static_cast<std::uint8_t>(b - 27);
  for (int b = 187; b <= 191; ++b) t[b].first = static_cast<std::uint8_t>(b - 28);
  t[0xD7].first = 164;  // ×
  t[0xF7].first = 165;  // ÷
  for (char c = 'A'; c <= 'Z'; ++c) {
    const char lower_then_upper[2] = {static_cast<char>(c - 'A' + 'a'), c};
    Letter(t, c, std::string_view(lower_then_upper, 2));
  }
  Letter(t, 'A',
         "a\xAA\xE6\xE1\xE0\xE2\xE5\xE3"
         "A\xC6\xC1\xC0\xC2\xC5\xC3");
  Letter(t, 'C',
         "c\xE7"
         "C\xC7");
  Letter(t, 'D',
         "d\xF0"
         "D\xD0");
  Letter(t, 'E',
         "e\xEB\xE9\xE8\xEA"
         "E\xCB\xC9\xC8\xCA");
  Letter(t, 'I',
         "i\xEF\xED\xEC\xEE"
         "I\xCF\xCD\xCC\xCE");
  Letter(t, 'N',
         "n\xF1"
         "N\xD1");
  Letter(t, 'O',
         "o\xBA\xF3\xF2\xF4\xF5\xF8"
         "O\xD3\xD2\xD4\xD5\xD8");
  Letter(t, 'U',
         "u\xFA\xF9\xFB"
         "U\xDA\xD9\xDB");
  Letter(t, 'Y',
         "y\xFF\xFD"
         "Y\xDD");
  Variant(t, 0xC4, 'A', 16, 'E');  // Ä = AE, ä = ae, after every other A
  Variant(t, 0xE4, 'A', 16, 'e');
  Variant(t, 0xD6, 'O', 14, 'E');  // Ö = OE
  Variant(t, 0xF6, 'O', 14, 'e');
  Variant(t, 0xDC, 'U', 9, 'E');  // Ü = UE
  Variant(t, 0xFC, 'U', 9, 'e');
  Variant(t, 0xDF, 'S', 3, 's');  // ß = ss
  Variant(t, 0xDE, 'T', 3, 'H');  // Þ = TH
  Variant(t, 0xFE, 'T', 3, 'h');
  return t;
}

// ANSISPAN, the engine's Spanish order of Windows-1252 text (the published
// language-driver table): as ANSII850 in form, with "ch" after "c", "ll"
// after "l" and "ñ" after "n" as letters of their own, and "¡", "¿" as
// variants of "!", "?".
constexpr std::uint8_t kSpanishCh = 68;
constexpr std::uint8_t kSpanishLl = 78;

constexpr WeightTable BuildAnsiSpanWeights() {
  WeightTable t{};
  for (int b = 0; b <= 64; ++b) t[b].first = static_cast<std::uint8_t>(b);
  for (int b = 91; b <= 96; ++b) t[b].first = static_cast<std::uint8_t>(b + 3);
  for (int b = 123; b <= 160; ++b) t[b].first = static_cast<std::uint8_t>(b - 23);
  for (int b = 162; b <= 169; ++b) t[b].first = static_cast<std::uint8_t>(b - 24);
  for (int b = 171; b <= 185; ++b) t[b].first = static_cast<std::uint8_t>(b - 25);
  for (int b = 187; b <= 190; ++b) t[b].first = static_cast<std::uint8_t>(b - 26);
  t[0xD7].first = 165;  // ×
  t[0xF7].first = 166;  // ÷
  Letter(t, '!', "!\xA1");
  Letter(t, '?', "?\xBF");
  struct SpanishLetter {
    std::uint8_t primary;
    std::string_view variants;
  };
  constexpr SpanishLetter kLetters[] = {
      {65,
       "a\xE1\xAA\xE0\xE2\xE3\xE4\xE5"
       "A\xC1\xC0\xC2\xC3\xC4\xC5"},
      {66, "bB"},
      {67,
       "c\xE7"
       "C\xC7"},
      {69,
       "d\xF0"
       "D\xD0"},
      {70,
       "e\xE9\xE8\xEA\xEB"
       "E\xCB\xC9\xC8\xCA"},
      {71, "fF"},
      {72, "gG"},
      {73, "hH"},
      {74,
       "i\xED\xEC\xEE\xEF"
       "I\xCF\xCD\xCC\xCE"},
      {75, "jJ"},
      {76, "kK"},
      {77, "lL"},
      {79, "mM"},
      {80, "nN"},
      {81, "\xF1\xD1"},
      {82,
       "o\xBA\xF3\xF2\xF4\xF6\xF5\xF8"
       "O\xD3\xD2\xD4\xD6\xD5\xD8"},
      {83, "pP"},
      {84, "qQ"},
      {85, "rR"},
      {86, "sS"},
      {87, "t\xFET\xDE"},
      {88,
       "u\xFA\xF9\xFB\xFC"
       "U\xDA\xD9\xDB\xDC"},
      {89, "vV"},
      {90, "wW"},
      {91, "xX"},
      {92, "y\xFD\xFFY\xDD"},
      {93, "zZ"},
  };
  for (const auto& letter : kLetters) Letter(t, static_cast<char>(letter.primary), letter.variants);
  Variant(t, 0xE6, 65, 16, 'e');  // æ = ae, Æ = AE, after every other A
  Variant(t, 0xC6, 65, 16, 'E');
  Variant(t, 0xDF, 86, 3, 's');  // ß = ss
  return t;
}

constexpr Contraction kSpanishContractions[] = {
    {'c', 'h', {kSpanishCh, 1, 0}}, {'C', 'h', {kSpanishCh, 2, 0}}, {'C', 'H', {kSpanishCh, 3, 0}},
    {'l', 'l', {kSpanishLl, 1, 0}}, {'L', 'l', {kSpanishLl, 2, 0}}, {'L', 'L', {kSpanishLl, 3, 0}},
};

// The engine's "intl" order of DOS code page 437 text (the published
// language-driver table): letters with their accented forms, lowercase
// first; the umlauts and "ß" expand; "å", "Å", "æ", "Æ" and the other
// symbols sort after Z.
constexpr WeightTable BuildParadoxIntlWeights() {
  WeightTable t{};
  for (int b = 0; b <= 64; ++b) t[b].first = static_cast<std::uint8_t>(b);
  for (int b = 91; b <= 96; ++b) t[b].first = static_cast<std::uint8_t>(b + 2);
  for (int b = 123; b <= 127; ++b) t[b].first = static_cast<std::uint8_t>(b - 24);
  for (int b = 155; b <= 159; ++b) t[b].first = static_cast<std::uint8_t>(b - 49);
  for (int b = 166; b <= 224; ++b) t[b].first = static_cast<std::uint8_t>(b - 55);
  for (int b = 226; b <= 255; ++b) t[b].first = static_cast<std::uint8_t>(b - 56);
  t[0x86].first = 91;   // å
  t[0x8F].first = 92;   // Å
  t[0x91].first = 104;  // æ
  t[0x92].first = 105;  // Æ
  for (char c = 'A'; c <= 'Z'; ++c) {
    const char lower_then_upper[2] = {static_cast<char>(c - 'A' + 'a'), c};
    Letter(t, c, std::string_view(lower_then_upper, 2));
  }
  Letter(t, 'A',
         "a\xA0\x85\x83"
         "A");
  Letter(t, 'C',
         "c\x87"
         "C\x80");
  Letter(t, 'E',
         "e\x89\x82\x8A\x88"
         "E\x90");
  Letter(t, 'I',
         "i\x8B\xA1\x8D\x8C"
         "I");
  Letter(t, 'N',
         "n\xA4"
         "N\xA5");
  Letter(t, 'O',
         "o\xA2\x95\x93"
         "O");
  Letter(t, 'U',
         "u\xA3\x97\x96"
         "U");
  Letter(t, 'Y',
         "y\x98"
         "Y");
  Variant(t, 0x84, 'A', 6, 'e');  // ä = ae, Ä = AE
  Variant(t, 0x8E, 'A', 6, 'E');
  Variant(t, 0x94, 'O', 6, 'e');  // ö = oe, Ö = OE
  Variant(t, 0x99, 'O', 6, 'E');
  Variant(t, 0x81, 'U', 6, 'e');  // ü = ue, Ü = UE
  Variant(t, 0x9A, 'U', 6, 'E');
  Variant(t, 0xE1, 'S', 3, 's');  // ß = ss
  return t;
}

constexpr WeightTable kWeights = BuildWeights();
constexpr WeightTable kParadoxIntlWeights = BuildParadoxIntlWeights();
constexpr WeightTable kAnsiI850Weights = BuildAnsiI850Weights();
constexpr WeightTable kAnsiSpanWeights = BuildAnsiSpanWeights();

std::string_view Trimmed(std::string_view text) {
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A two-level key of `text` by a weight table and its contractions; see
// AppendAnsiIntlKey.
void AppendWeightedKey(const WeightTable& weights, std::span<const Contraction> contractions,
                       std::string_view text, bool case_insensitive, std::string& key) {
  text = Trimmed(text);
  // At most two first-level and two second-level weights per byte, and the
  // terminator; built on the stack for any Alpha field (255 bytes at most).
  char local[4 * 255 + 1];
  std::string large;
  char* const buffer =
      4 * text.size() + 1 <= sizeof local ? local : (large.resize(4 * text.size() + 1), large.data());
  char* out = buffer;
  // Each level in turn over the whole text, an expanding letter giving the
  // weights of both its letters, a contraction one weight for two.
  auto append_level = [&](auto weight_of) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto contraction =
          std::find_if(contractions.begin(), contractions.end(), [&](const Contraction& c) {
            return i + 1 < text.size() && c.first == text[i] && c.second == text[i + 1];
          });
      if (contraction != contractions.end()) {
        weight_of(contraction->weight);
        ++i;
        continue;
      }
      const Weight& w = weights[static_cast<std::uint8_t>(text[i])];
      weight_of(w);
      if (w.expansion != 0) weight_of(weights[w.expansion]);
    }
  };
  append_level([&](const Weight& w) { *out++ = static_cast<char>(kFirstLevelBase + w.first); });
  if (!case_insensitive) {
    append_level([&](const Weight& w) {
      if (w.second != 0) *out++ = static_cast<char>(kSecondLevelBase + w.second - 1);
    });
  }
  *out++ = static_cast<char>(kTerminator);
  key.append(buffer, static_cast<std::size_t>(out - buffer));
}

}  // namespace

void AppendAnsiIntlKey(std::string_view text, bool case_insensitive, std::string& key) {
  AppendWeightedKey(kWeights, {}, text, case_insensitive, key);
}

Collation CollationOf(const std::string& sort_order_name, std::uint8_t sort_order) {
  if (sort_order_name == "ascii" || (sort_order_name.empty() && sort_order == 0)) return Collation::kBytes;
  if (sort_order_name == "intl") return Collation::kParadoxIntl;
  if (sort_order_name == "ANSIINTL") return Collation::kAnsiIntl;
  if (sort_order_name == "ANSII850") return Collation::kAnsiI850;
  if (sort_order_name == "ANSISPAN") return Collation::kAnsiSpan;
  if (sort_order_name == "DBWINUS0") return Collation::kDbWinUs0;
  return Collation::kUnsupported;
}

bool OrdersEveryText(Collation collation) {
  return collation != Collation::kDbWinUs0 && collation != Collation::kUnsupported;
}

std::optional<int> CompareIfDecided(Collation collation, std::string_view a, std::string_view b,
                                    bool case_insensitive) {
  if (collation == Collation::kUnsupported) return std::nullopt;
  if (collation == Collation::kDbWinUs0) return CompareDerived(kDbwinus0Order, a, b, case_insensitive);
  std::string key_a, key_b;
  AppendCollationKey(collation, a, case_insensitive, key_a);
  AppendCollationKey(collation, b, case_insensitive, key_b);
  return key_a.compare(key_b);
}

void AppendCollationKey(Collation collation, std::string_view text, bool case_insensitive, std::string& key) {
  switch (collation) {
    case Collation::kAnsiIntl:
      AppendWeightedKey(kWeights, {}, text, case_insensitive, key);
      return;
    case Collation::kParadoxIntl:
      AppendWeightedKey(kParadoxIntlWeights, {}, text, case_insensitive, key);
      return;
    case Collation::kAnsiI850:
      AppendWeightedKey(kAnsiI850Weights, {}, text, case_insensitive, key);
      return;
    case Collation::kAnsiSpan:
      AppendWeightedKey(kAnsiSpanWeights, kSpanishContractions, text, case_insensitive, key);
      return;
    case Collation::kDbWinUs0:
      AppendDerivedKey(kDbwinus0Order, text, case_insensitive, key);
      return;
    default:
      break;
  }
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  for (char c : text) key += case_insensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  key += static_cast<char>(kTerminator);
}

int CompareText(Collation collation, std::string_view a, std::string_view b) {
  if (collation == Collation::kBytes) return a.compare(b);
  std::string key_a, key_b;
  AppendCollationKey(collation, a, false, key_a);
  AppendCollationKey(collation, b, false, key_b);
  return key_a.compare(key_b);
}

char UpperCaseLetter(Collation collation, char c) {
  const auto b = static_cast<std::uint8_t>(c);
  const bool windows = collation == Collation::kAnsiIntl || collation == Collation::kAnsiI850 ||
                       collation == Collation::kAnsiSpan;
  if ((b >= 'a' && b <= 'z') || (windows && b >= 0xE0 && b <= 0xFE && b != 0xF7))
    return static_cast<char>(b - 0x20);
  if (windows && b == 0xFF) return 'Y';
  return c;
}

int CompareAnsiIntl(std::string_view a, std::string_view b) {
  std::string key_a, key_b;
  AppendAnsiIntlKey(a, false, key_a);
  AppendAnsiIntlKey(b, false, key_b);
  return key_a.compare(key_b);
}

}  // namespace travesa::paradox
