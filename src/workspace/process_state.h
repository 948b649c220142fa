#pragma once
// The state of the open database, shared by the main window and the
// workspace (one instance each in the process).

#include <filesystem>

#include "platform/desktop/user_locale.h"
#include "targetdb/db_descriptor.h"
#include "workspace/sis_opc.h"

namespace travesa::workspace {

// The database file being worked on.
extern std::filesystem::path CurrentDbFile;
// The working folder of the open database.
extern std::filesystem::path CurrentWorkFolder;
// The descriptor of the open database, changed by the jobs and written back
// when saving.
extern targetdb::DbDescriptor CurrentInfo;
// The open database has unsaved changes. The jobs clear it but never set it,
// since they save explicitly.
extern bool DbModified;
// The product family's system options; never loaded by this program.
extern QuorelSisOpc SisOpc;

// The decimal separator and short date format the descriptor is read and
// written with: the user's locale on first use; tests set their own.
platform::UserLocale& ProcessLocale();

}  // namespace travesa::workspace
