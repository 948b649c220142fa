#pragma once
// Where each field of a family file's header sits: the one table the builder
// and the reader both address the header through. Numbers are little-endian.
// The names end in "At" so that an offset cannot pass for the value of the
// same name in file_format.h.
//
// OFFSET SIZE DESCRIPTION
//  0x00   2   record size (an index tree: key size + 6)
//  0x02   2   header size; block 1 starts here
//  0x04   1   file type (FileType)
//  0x05   1   block size in KB
//  0x06   4   records (an index tree: entries)
//  0x0A   2   blocks in use
//  0x0C   2   blocks in the file
//  0x0E   2   first block of the chain (0: none)
//  0x10   2   last block of the chain
//  0x12   1   the family's write sequence: the .DB n, the .PX n + 1, each
//             .X/.Y pair n + 2/n + 3, n + 4/n + 5, ... in the order written
//  0x15   1   an .X file: the .DB number of its first field
//  0x16   4   a run-time pointer the engine leaves behind: non-zero in a
//             keyed .DB and in every .X, zero in the other files
//  0x1E   2   an index tree: its root block
//  0x20   1   an index tree: its levels
//  0x21   2   fields
//  0x23   2   primary-key fields (an .X file: index and key fields)
//  0x25   4   password checksum below level 4; 0xFF00FF00 when the data
//             header holds it; 0 without a password
//  0x29   1   sort order
//  0x2C   1   an index tree: change counter of the file it indexes; an .X: 0xFF
//  0x2D   1   change counter 1
//  0x2E   1   change counter 2
//  0x2F   1   an .X file: the table's change counter 1
//  0x39   1   file version (table level)
//  0x3A   2   blocks allocated
//  0x3E   2   0x1F 0x0F in the .DB layout
//  0x49   4   the last autoincrement value handed out
//  0x51   2   header bytes in use
//  0x55   1   an .X file: index options
//  0x56   1   0x20 in the .DB layout
//  0x58       the data header (.DB layout from file version 5), or the
//             field list (.PX layout)
//
// The data header:
//  0x58   2   data version (twice)
//  0x5C   4   password checksum from level 4 (0 without a password)
//  0x60   4   update time, Unix seconds
//  0x64   2   highest field number + 1
//  0x66   2   where the field numbers start, counted from 0x58
//  0x68   2   where the index name starts, counted from 0x58 (0: none)
//  0x6A   2   code page
//  0x6C   2   1, 1
//  0x6E   2   where the sort order's name starts, counted from 0x58
//  0x70   1   change counter of the data
//  0x78       the field list of the .DB layout
//
// Each block (from 1, at header size + (n - 1) * block size) starts with:
//  0x00   2   the next block of the chain (0: the last)
//  0x02   2   the previous block (0: the first)
//  0x04   2   signed: (records in the block - 1) * record size
//
// Each entry of an index tree (.PX, .Y) is a key, then, from its end, three
// sortable shorts:
//  +0     2   the block below (a data block at the leaves)
//  +2     2   the records below
//  +4     2   0

#include <cstddef>
#include <cstdint>

namespace travesa::paradox::format::header {

inline constexpr std::size_t kRecordSizeAt = 0x00;
inline constexpr std::size_t kHeaderSizeAt = 0x02;
inline constexpr std::size_t kFileTypeAt = 0x04;
inline constexpr std::size_t kBlockSizeCodeAt = 0x05;
inline constexpr std::size_t kRecordCountAt = 0x06;
inline constexpr std::size_t kBlocksInUseAt = 0x0A;
inline constexpr std::size_t kFileBlocksAt = 0x0C;
inline constexpr std::size_t kFirstBlockAt = 0x0E;
inline constexpr std::size_t kLastBlockAt = 0x10;
inline constexpr std::size_t kWriteSequenceAt = 0x12;
inline constexpr std::size_t kIndexFieldNumberAt = 0x15;
inline constexpr std::size_t kRunTimePointerAt = 0x16;
inline constexpr std::size_t kIndexRootAt = 0x1E;
inline constexpr std::size_t kIndexLevelsAt = 0x20;
inline constexpr std::size_t kFieldCountAt = 0x21;
inline constexpr std::size_t kKeyFieldCountAt = 0x23;
inline constexpr std::size_t kPasswordChecksumAt = 0x25;
inline constexpr std::size_t kSortOrderAt = 0x29;
inline constexpr std::size_t kIndexedFileChangeCountAt = 0x2C;
inline constexpr std::size_t kChangeCount1At = 0x2D;
inline constexpr std::size_t kChangeCount2At = 0x2E;
inline constexpr std::size_t kTableChangeCountAt = 0x2F;
inline constexpr std::size_t kFileVersionAt = 0x39;
inline constexpr std::size_t kBlocksAllocatedAt = 0x3A;
inline constexpr std::size_t kDataLayoutMarkAt = 0x3E;
inline constexpr std::size_t kAutoIncrementAt = 0x49;
inline constexpr std::size_t kHeaderBytesInUseAt = 0x51;
inline constexpr std::size_t kIndexOptionsAt = 0x55;
inline constexpr std::size_t kDataLayoutFlagAt = 0x56;
inline constexpr std::size_t kCommonHeaderEndsAt = 0x58;

inline constexpr std::size_t kDataHeaderAt = 0x58;
inline constexpr std::size_t kDataVersionAt = 0x58;
inline constexpr std::size_t kDataVersionAgainAt = 0x5A;
inline constexpr std::size_t kDataPasswordChecksumAt = 0x5C;
inline constexpr std::size_t kUpdateTimeAt = 0x60;
inline constexpr std::size_t kHighestFieldNumberAt = 0x64;
inline constexpr std::size_t kFieldNumbersOffsetAt = 0x66;
inline constexpr std::size_t kIndexNameOffsetAt = 0x68;
inline constexpr std::size_t kCodePageAt = 0x6A;
inline constexpr std::size_t kDataHeaderOnesAt = 0x6C;
inline constexpr std::size_t kSortOrderNameOffsetAt = 0x6E;
inline constexpr std::size_t kDataChangeCountAt = 0x70;
inline constexpr std::size_t kDataHeaderEndsAt = 0x78;

// The value of 0x25 that sends the reader to the data header's checksum.
inline constexpr std::uint32_t kChecksumInDataHeader = 0xFF00FF00;

}  // namespace travesa::paradox::format::header

namespace travesa::paradox::format::block_header {

inline constexpr std::size_t kNextAt = 0x00;
inline constexpr std::size_t kPreviousAt = 0x02;
inline constexpr std::size_t kAddedSizeAt = 0x04;

}  // namespace travesa::paradox::format::block_header

namespace travesa::paradox::format::index_entry {

inline constexpr std::size_t kChildBlockAt = 0;
inline constexpr std::size_t kCountAt = 2;
inline constexpr std::size_t kReservedAt = 4;

}  // namespace travesa::paradox::format::index_entry
