#pragma once
// The target-database layer: the Quorel database as tables. It offers
//   - the layout of every table, its columns and indexes (schema.h), and the
//     creation of a new database's tables with their starting rows
//     (create_db.h);
//   - the five upgrade steps of an older layout, in one ordered table that
//     tells which layouts need each step and whether a folder holds it
//     (upgrade_steps.h);
//   - the import of a source model into a fresh database, with its report
//     of what came across and what did not (importer.h, import_report.h);
//   - the in-memory record of the descriptor "DB.def" (db_descriptor.h).
// Failures are this layer's Error (errors.h, import_error.h; their texts and
// the summary's are in messages.h) and the engine's errors passing through;
// nothing here shows anything to the user.

#include "targetdb/create_db.h"
#include "targetdb/db_descriptor.h"
#include "targetdb/errors.h"
#include "targetdb/import_error.h"
#include "targetdb/import_report.h"
#include "targetdb/importer.h"
#include "targetdb/schema.h"
#include "targetdb/table_check.h"
#include "targetdb/upgrade_steps.h"
