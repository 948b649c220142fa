#pragma once
// How many records a table's files can hold. The data file and each index
// have a fixed number of blocks, and an index entry counts the records
// below it in a 16-bit field. RecordCapacity, on the layer's face
// (paradox.h), is a table's; this is a file's.

#include <cstddef>

#include "paradox/paradox.h"

namespace travesa::paradox {
namespace format {

// The most records a data file of `record_size`-byte records can hold, with
// an index tree on their leading `key_size` bytes when that is not 0.
std::size_t MaxRecordCount(std::size_t record_size, std::size_t key_size);

}  // namespace format
}  // namespace travesa::paradox
