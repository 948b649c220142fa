#pragma once
// Reads every table of a database folder whole before a job carries it into
// a new file: a damaged table stops the job instead of being copied.

#include "paradox/paradox.h"

namespace travesa::targetdb {

// Opens each table (every ".DB" file directly in the connection's folder)
// through the connection, with its indexes and validity checks, reads each
// of its rows and closes it again. Throws Error naming the first table that
// cannot be read with what the engine found (kDamagedTable when the engine's
// message does not name it).
void ReadEveryTable(paradox::Database& tables);

}  // namespace travesa::targetdb
