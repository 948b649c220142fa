#pragma once
// pxlib as an independent reader of the tables we write: what it sees in a
// .DB (and, when given, through its .PX).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "paradox/file_format.h"
#include "paradox/paradox.h"

namespace travesa::test {

struct PxlibTable {
  std::vector<paradox::format::StoredField> fields;
  int record_count = 0;
  int key_field_count = 0;
  int file_type = 0;
  int code_page = 0;
  int auto_increment = 0;
  std::uint32_t encryption = 0;     // the password checksum, 0 for none
  std::vector<paradox::Row> rows;   // every type's value but the blobs' (null)
  bool index_loaded = false;        // the .PX was read and accepted for the .DB
  std::vector<std::string> errors;  // what pxlib reported
};

// Reads the table, through `index` when given. Records come in the order
// pxlib delivers them (block order, or the index's order). BCD values are
// text with a point (the C locale's).
PxlibTable ReadTableWithPxlib(const std::filesystem::path& db,
                              const std::optional<std::filesystem::path>& index = {});

}  // namespace travesa::test
