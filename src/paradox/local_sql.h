#pragma once
// The local SQL that schema upgrades send (ExecSQL in paradox.h): exactly
//   ALTER TABLE <table> ADD <column> <type> [, ADD <column> <type>]...
//   CREATE INDEX <name> ON <table> (<column> [, <column>]...)
// Keywords, types and names are matched without regard to case. A table
// name may carry its extension ("LR.db") and may be written in double
// quotes; one that could lead out of the folder (a path separator, a drive
// colon, "..") is refused.

#include <string>
#include <variant>
#include <vector>

#include "paradox/paradox.h"

namespace travesa::paradox {

struct AddColumnsStatement {
  std::string table;
  std::vector<FieldDef> columns;
};

struct CreateIndexStatement {
  std::string index;
  std::string table;
  std::vector<std::string> columns;
};

using SqlStatement = std::variant<AddColumnsStatement, CreateIndexStatement>;

// Throws Error: "unsupported statement" for any other text, or a message
// about the table name.
SqlStatement ParseSql(const std::string& statement);

}  // namespace travesa::paradox
