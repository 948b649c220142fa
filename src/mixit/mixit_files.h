#pragma once
// Parsers of the fixed-layout files of a Mixit folder, working on the bytes
// of a file (or its first bytes, see the size constants).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/source_model.h"

namespace travesa::mixit {

// Nutrient slots: NUTRIENT.DAT describes slots 2 to 60 after its INGREDIENT
// record, and FEED.DAT holds one number per slot in that order.
inline constexpr int kFirstSlot = 2;
inline constexpr int kLastSlot = 60;

// "NUTRIENT.DAT": 17-byte records of a 10-byte name and a 7-byte unit.
inline constexpr std::size_t kNutrientRecordSize = 17;
// Only the INGREDIENT record, the one before it and slots 2..60 are read.
inline constexpr std::size_t kNutrientFileBytesRead = kNutrientRecordSize * (2 + kLastSlot - 1);

// "FEED.DAT": 256-byte records of a 19-byte name, a class byte and one
// four-byte number per slot. A file of 4 MiB or more is not read at all.
inline constexpr std::size_t kFeedNameSize = 19;
inline constexpr std::size_t kFeedRecordSize = 256;
inline constexpr std::size_t kFeedFileSizeLimit = 4194304;

// List files: a count, 8 unused bytes, a 30-byte name, then 10 bytes per
// restriction (code, minimum, maximum).
inline constexpr std::size_t kListNameOffset = 10;
inline constexpr std::size_t kListNameSize = 30;
inline constexpr std::size_t kListRestrictionSize = 10;
inline constexpr std::size_t kListFileBytesRead =
    kListNameOffset + kListNameSize + kListRestrictionSize * 65535;

// Indexed by slot: true for the slots NUTRIENT.DAT defines a nutrient in
// (indexes below kFirstSlot stay false).
using SlotSet = std::array<bool, kLastSlot + 1>;

// The nutrients after the INGREDIENT record (first or second record), with
// their slot as Codigo; none when neither record reads INGREDIENT.
std::vector<legacy::NutrienteItem> ParseNutrientFile(std::string_view bytes);

// The accepted feeds, Codigo being the record's position from 1; values are
// read for the slots in `slot_used` only, and zero values are left out.
std::vector<legacy::InsumoItem> ParseFeedFile(std::string_view bytes, const SlotSet& slot_used);

// The list, its name starting with `letter`; nullopt for a list without a
// name or without restrictions. A file cut short keeps what came before.
std::optional<legacy::ListaRestrItem> ParseListFile(std::string_view bytes, char letter);

}  // namespace travesa::mixit
