#pragma once
// CRC-32 of the zlib and PNG polynomial, continuing `crc` over `size` bytes
// exactly as zlib's crc32() does. Every block the archive reads or writes
// is checked with it, so it runs on carry-less multiplication where the
// processor has it, several times faster than the byte table.

#include <cstddef>
#include <cstdint>

namespace travesa::archive {

std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace travesa::archive
