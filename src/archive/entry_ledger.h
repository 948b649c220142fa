#pragma once
// The entries met on one walk through an archive, admitted one by one: more
// entries than the bound, a name met before (without regard to case) and
// declared sizes past the bound refuse the whole archive before any of the
// entry's bytes is written.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "archive/expansion_bound.h"
#include "archive/format.h"

namespace travesa::archive {

class EntryLedger {
 public:
  explicit EntryLedger(ExpansionBound bound) : bound_(bound) {}

  // Throws Error (kTooManyEntries, kRepeatedName, kEntryTooLarge, kContentTooLarge).
  void Admit(const FileEntry& entry);

 private:
  ExpansionBound bound_;
  std::int64_t declared_total_ = 0;
  std::int64_t entries_ = 0;
  std::unordered_set<std::string> folded_names_;
};

}  // namespace travesa::archive
