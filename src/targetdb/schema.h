#pragma once
// The tables of a Quorel database as data: file name, columns in order,
// primary key first among the indexes, then the named secondary indexes.
// Creation, the tests and the tools all read the layout from here.

#include <string>
#include <vector>

#include "paradox/paradox.h"

namespace travesa::targetdb {

struct TableSchema {
  std::string file_name;  // exactly as written to disk, e.g. "Val.DB"
  std::vector<paradox::FieldDef> fields;
  std::vector<paradox::IndexDef> indexes;  // the primary key, if any, first
};

// The twenty tables of a new database, in creation order.
const std::vector<TableSchema>& QuorelTables();

// "NUTCLA.db": not part of a new database; the update creates it.
const TableSchema& NutclaTable();

// Table file names of a database in the order they are shown: the Quorel
// tables in creation order, then "NUTCLA.db", then any other by name. Names
// match without letter case and come back as given.
std::vector<std::string> InDisplayOrder(std::vector<std::string> table_files);

}  // namespace travesa::targetdb
