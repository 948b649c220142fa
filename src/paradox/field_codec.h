#pragma once
// Values in record bytes: numbers big-endian with the sign bit flipped (so
// that the bytes sort like the values), Alpha NUL-padded, Logical 0x80/0x81,
// empty = all zero bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/blob_file.h"
#include "paradox/file_format.h"
#include "paradox/paradox.h"

namespace travesa::paradox {

// The stored form of a declared column. Throws Error, naming `table`, for a
// String size outside 1..255.
format::StoredField ToStoredField(const FieldDef& field, const std::string& table);
// The declared column of a stored field; throws Error naming `table` for a
// stored type our tables do not use (memo, BCD, ...).
FieldDef ToFieldDef(const format::StoredField& field, const std::string& table);

// Writes `value` into `out` (StoredWidth bytes). Throws Error naming the
// table and column when the value does not fit the column (text too long,
// integer out of range, wrong kind of value).
void EncodeValue(const Value& value, const format::StoredField& field, std::uint8_t* out,
                 const std::string& table);
// Reads a value of any stored type; memo and blob fields are read from
// `blob_file` (the table's whole .MB) when longer than their leader, and a
// pointer it cannot satisfy throws DamagedFile naming `table`.
Value DecodeValue(const format::StoredField& field, const std::uint8_t* in, std::string_view blob_file = {},
                  const std::string& table = {});
// The same with the .MB read through `blob_file` (blob_file.h).
Value DecodeValue(const format::StoredField& field, const std::uint8_t* in,
                  const format::BlobSource& blob_file, const std::string& table);

// The stored types whose values a table keeps as they are but never
// writes (BCD, memo and the other blobs).
bool IsKeptAsStored(format::StoredType type);

// Memo, formatted memo, binary, OLE and graphic fields: their values may
// live in the .MB.
bool IsBlobField(const format::StoredField& field);

}  // namespace travesa::paradox
