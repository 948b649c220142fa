#pragma once
// The kinds of source an import reads, in one table: each with its job, its
// reader, and how to tell that what it read holds no data to import. The
// job driver and `travesa-cli dump-source` both choose a reader here.

#include <filesystem>

#include "app/job_request.h"
#include "legacy/legacy.h"

namespace travesa::app {

struct SourceKind {
  JobKind job;
  // Reads the source into the model every import writes from; throws the
  // reader's errors.
  legacy::SourceModel (*read)(const std::filesystem::path& source);
  // Whether the model read holds nothing to import: importing it would
  // make an empty database that looks like a result. Null: any model will do.
  bool (*holds_no_data)(const legacy::SourceModel& model);
  // What the user is told then; "%s" is the source's name.
  const char* no_data_text;
};

// The kind a job of `job` reads: a legacy ".YAQ" file or a Mixit folder.
// The update job reads no source.
const SourceKind& SourceKindOf(JobKind job);

}  // namespace travesa::app
