#pragma once
// The tables of a Quorel database as data: file name, columns in order,
// primary key first among the indexes, then the named secondary indexes.
// Creation, the tests and the tools all read the layout from here.

#include <string>
#include <vector>

#include "paradox/paradox.h"

namespace travesa::targetdb {

// The file name of each table, exactly as written to disk. The table list
// and every step that opens a table by name spell it through these.
inline constexpr char kValFile[] = "Val.DB";
inline constexpr char kInsFile[] = "Ins.DB";
inline constexpr char kNutFile[] = "Nut.DB";
inline constexpr char kLrFile[] = "LR.db";
inline constexpr char kCatFile[] = "Cat.DB";
inline constexpr char kRrnFile[] = "RRN.db";
inline constexpr char kRinFile[] = "RIn.DB";
inline constexpr char kRnuFile[] = "RNu.DB";
inline constexpr char kRelFile[] = "Rel.DB";
inline constexpr char kEnFile[] = "EN.db";
inline constexpr char kMmFile[] = "MM.db";
inline constexpr char kMmiFile[] = "MMI.db";
inline constexpr char kEiFile[] = "EI.db";
inline constexpr char kTnFile[] = "TN.db";
inline constexpr char kTiFile[] = "TI.db";
inline constexpr char kRciFile[] = "RCI.db";
inline constexpr char kErFile[] = "ER.db";
inline constexpr char kDetdieFile[] = "DETDIE.db";
inline constexpr char kDietasFile[] = "DIETAS.db";
inline constexpr char kLotesFile[] = "LOTES.db";
inline constexpr char kNutclaFile[] = "NUTCLA.db";

struct TableSchema {
  std::string file_name;  // one of the file names above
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
