#pragma once
// Reads every table of a database folder whole before a job carries it into
// a new file: a damaged table stops the job instead of being copied.

#include <map>
#include <string>

#include "paradox/paradox.h"

namespace travesa::targetdb {

// The shape of each table read, by its file name in capitals ("VAL.DB").
using TableShapes = std::map<std::string, paradox::TableShape>;

// Reads each table (every ".DB" file directly in the connection's folder)
// once, with its indexes and validity checks: the tables the upgrade steps
// read or change (StepTables) are opened through the connection, their
// rows read, and left open for the steps; every other one is checked apart
// (paradox::CheckTable), on up to `threads` threads at once (the calling
// one included), and never held, so it stays as it was read. Throws Error
// naming the first table, in name order, that cannot be read with what the
// engine found (kDamagedTable when the engine's message does not name it).
TableShapes ReadEveryTable(paradox::Database& tables, unsigned threads = 1);

}  // namespace travesa::targetdb
