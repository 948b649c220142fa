#pragma once
// The records of an archive being made, shared by the writer, which writes
// them as it goes, and the planned inner archive, which knows them before
// its first byte: both must give the same bytes.

#include <cstdint>
#include <string>

#include "archive/file_attributes.h"
#include "archive/format.h"

namespace travesa::archive {

struct ArchiveLayout {
  std::int32_t block_size;  // uncompressed bytes per block
  bool compressed;          // blocks that zlib shrinks are stored compressed
  bool solid;               // the single entry is an inner archive
  // The file is forced to the disk once complete: its bytes are sent on
  // their way as they are written, so the disk works while zlib does.
  bool kept = false;
};

// The header of an archive holding no file yet, made now.
ArchiveHeader NewArchiveHeader(const ArchiveLayout& layout);

// The entry of a file about to be added, its sizes still to be counted.
FileEntry NewFileEntry(const std::string& stored_name, const FileAttributes& attributes,
                       std::uint16_t segment);

// Whether a file of `size` bytes stored under a name of `name_length`
// bytes, at its largest, still fits the archive's 32-bit offsets.
bool ArchiveHasRoomFor(const ArchiveHeader& header, std::int64_t size, std::size_t name_length);

// Counts a file written whole, and its entry's bytes, in the header.
void CountCompleteFile(ArchiveHeader& header, const FileEntry& entry);

}  // namespace travesa::archive
