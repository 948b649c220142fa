#pragma once
// A table family read as far as it can be, for checking a damaged database
// and for writing a repaired copy of it: what opening the table finds amiss,
// and, when it does not open, the records of every block that is still
// whole. Nothing here shows anything; the texts are for the caller to show.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace travesa::paradox {

struct TableRepair {
  std::string table;  // the .DB's file name
  // Whether its records could be read at all; when not, the table is lost.
  bool readable = false;
  // What makes the table unusable as it is (it does not open), in Spanish.
  std::vector<std::string> damage;
  // What opening it set aside or found missing (a stale index, records the
  // header does not count, a missing .PX), in Spanish.
  std::vector<std::string> notes;
  std::size_t records_kept = 0;
  std::size_t records_lost = 0;
  // Where records were lost: one sentence per block or record, in Spanish.
  std::vector<std::string> lost_where;
  // The index files the repair wrote anew.
  std::vector<std::string> indexes_rebuilt;
  bool Sound() const { return damage.empty() && notes.empty(); }
};

// Reads the table `file_name` of `folder` as a repair would; writes nothing.
TableRepair CheckTableFamily(const std::filesystem::path& folder, const std::string& file_name);

// The same, then writes the family anew in `folder` from what was read:
// the records kept, every index rebuilt from them, the counters consistent,
// the .VAL and .MB kept. A table whose records cannot be read is left as
// it is (readable false).
TableRepair RepairTableFamily(const std::filesystem::path& folder, const std::string& file_name);

}  // namespace travesa::paradox
