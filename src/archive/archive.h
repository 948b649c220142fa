#pragma once
// The archive layer: database files packed from a folder, unpacked into a
// folder, listed and verified (DatabaseFile); the records of the archive
// format (FileEntry, ArchiveHeader) and the dates they hold; the errors it
// throws (Error, Damaged, Aborted); and the two things a run tells its
// caller, its progress and each failed file, whose handler decides whether
// the run goes on; and the threads a run works on, which the caller sets
// (ThreadsFromSetting). The archive never shows anything nor reads the
// environment: asking the user is the caller's business.

#include "archive/database_file.h"
#include "archive/errors.h"
#include "archive/failed_file.h"
#include "archive/format.h"
#include "archive/messages.h"
#include "archive/stored_date.h"
#include "archive/thread_setting.h"
