#pragma once
// How many records a table's files can hold. The data file and each index
// have a fixed number of blocks, and an index entry counts the records
// below it in a 16-bit field, so a table is full long before memory is:
// a writer that knows how many rows it will add can refuse them at once,
// instead of failing when the files are built.

#include <cstddef>

#include "paradox/paradox.h"

namespace travesa::paradox {

// The most records `table` can hold, over its data file, its primary index
// and each secondary index; 0 when its records or keys fit no block at all.
std::size_t RecordCapacity(const Table& table);

namespace format {

// The most records a data file of `record_size`-byte records can hold, with
// an index tree on their leading `key_size` bytes when that is not 0.
std::size_t MaxRecordCount(std::size_t record_size, std::size_t key_size);

}  // namespace format
}  // namespace travesa::paradox
