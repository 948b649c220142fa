#pragma once
// The ANSIINTL sort order of Windows-1252 text, the order of Alpha keys in
// the secondary indexes we write. Two levels: first the letters without
// regard to case or accent (a few letters expand, "ä" counts as "ae", "ß"
// as "ss"), then, between texts equal on that level, the accent and case of
// each letter. Trailing spaces never count; a NUL byte ends the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace travesa::paradox {

// Appends a key for `text` that sorts bytewise as the text sorts. The key is
// self-delimiting (it ends with a byte below every weight), so keys of
// several fields can be chained and still compare field by field. A
// case-insensitive key holds the first level only.
void AppendAnsiIntlKey(std::string_view text, bool case_insensitive, std::string& key);

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareAnsiIntl(std::string_view a, std::string_view b);

// The sort orders we can order Alpha keys by: the engine's "ascii" order
// (the code page's byte values, also the order of the levels whose header
// names none), "intl" (DOS code page 437), ANSIINTL, ANSII850 and
// ANSISPAN; and DBWINUS0 as far as the engine's own indexes show it
// (derived_sort_order.h). A table in any other sort order keeps the order
// the engine stored it in, and we refuse whatever would need to order its
// text ourselves.
enum class Collation { kBytes, kParadoxIntl, kAnsiIntl, kAnsiI850, kAnsiSpan, kDbWinUs0, kUnsupported };

// The collation of a sort order as a header names it (its name, or for the
// older levels without a name, its byte 0x29).
Collation CollationOf(const std::string& sort_order_name, std::uint8_t sort_order);

// False for a sort order we know only in part (or not at all): there,
// CompareIfDecided says which texts it can order.
bool OrdersEveryText(Collation collation);

// Negative, zero or positive as `a` sorts before, with or after `b`, as a
// key of a case-insensitive index or not; nullopt where the sort order
// does not decide it: a derived order decides two texts where the bytes at
// which they first differ are ordered by its evidence (or one text starts
// the other), and a case-insensitive key only where it knows the byte
// stored for each byte of both texts.
std::optional<int> CompareIfDecided(Collation collation, std::string_view a, std::string_view b,
                                    bool case_insensitive);

// AppendAnsiIntlKey for any supported collation (in a derived order, the
// keys of texts it decides sort as those texts do); kBytes keys are the text's
// bytes (ASCII letters upper-cased when case-insensitive) and a zero byte.
void AppendCollationKey(Collation collation, std::string_view text, bool case_insensitive, std::string& key);

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareText(Collation collation, std::string_view a, std::string_view b);

// A text byte as the language driver of `collation` upper-cases it for the
// keys of a case-insensitive index: in the Windows-1252 orders every letter,
// accented ones included ("ÿ" becomes "Y"); in the others the ASCII letters.
char UpperCaseLetter(Collation collation, char c);

}  // namespace travesa::paradox
