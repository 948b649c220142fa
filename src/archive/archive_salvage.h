#pragma once
// What a damaged or cut database file still holds: its blocks are read one
// by one, a block whose checksum or length fails is passed over, and the
// reading picks up again at the next block header whose checksum holds.
// The files are then found again in what was read by their own entry
// headers, wherever the damage left them. Nothing is written anywhere.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "archive/format.h"

namespace travesa::archive {

// A file found whole: its entry and its bytes, every block's checksum held.
struct SalvagedFile {
  FileEntry entry;
  std::string bytes;
};

// One thing wrong with the archive, where it was found.
struct ArchiveFault {
  enum class Kind {
    kNoArchive,     // no archive header: nothing can be read
    kBlockDamaged,  // a block of the database file whose checksum or length fails
    kCut,           // the file ends before its last block
    kFileLost,      // a file whose entry was found but not all its blocks
    kTotalsDiffer,  // a header counts other files or bytes than the entries hold
    kLostBytes,     // bytes between found files that belong to no file found
  };
  Kind kind;
  // Byte position in the database file; of a fault inside a solid file's
  // inner archive, the position of the block that held it.
  std::int64_t at = 0;
  std::string name;  // the file's name (Windows-1252) for kFileLost
};

struct SalvagedArchive {
  std::vector<SalvagedFile> files;  // in archive order, each name once
  std::vector<ArchiveFault> faults;
  bool Sound() const { return faults.empty(); }
};

// The salvage of the bytes of a database file.
SalvagedArchive SalvageArchive(std::string_view bytes);
// The same of a file; throws Error when it cannot be read.
SalvagedArchive SalvageDatabaseFile(const std::filesystem::path& file);

}  // namespace travesa::archive
