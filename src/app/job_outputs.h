#pragma once
// The database files a job is to write, known before it starts, and the
// outputs it refuses because writing them would destroy something: a
// folder, the job's own source, a file that is no database file.

#include <optional>
#include <string>
#include <vector>

#include "app/job_request.h"

namespace travesa::app {

struct JobOutput {
  std::string source;   // the legacy file, Mixit folder or database file read
  std::string db_file;  // the database file written from it
};

// The request's outputs in the order the job writes them (a batch: the
// last file of the selection first). The names are absolute; an empty
// output name has been filled in.
std::vector<JobOutput> PlannedOutputs(const JobRequest& request, const std::string& extension);

// Why the outputs must not be written (one of the kOutput... refusals of
// messages.h), or nullopt. An update may write over
// the file it reads: that is updating it in place.
std::optional<std::string> OutputRefusal(JobKind kind, const std::vector<JobOutput>& outputs);

// The existing files the outputs would replace, in the order they are
// written; an update in place replaces nothing the user did not name.
std::vector<std::string> ReplacedFiles(JobKind kind, const std::vector<JobOutput>& outputs);

}  // namespace travesa::app
