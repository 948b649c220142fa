#pragma once
// A job's request, as the window's editors or the command line's arguments
// make it: the job driver runs it, and the job's outputs are planned from
// it (job_outputs.h).

#include <optional>
#include <string>
#include <vector>

namespace travesa::app {

enum class JobKind { ImportLegacy, ImportMixit, UpdateDatabase };

// What a job is asked to do.
struct JobRequest {
  JobKind kind = JobKind::UpdateDatabase;
  std::string legacy_file;                    // the legacy file to import
  std::vector<std::string> legacy_selection;  // legacy files chosen together; more than one makes a batch
  std::string mixit_folder;                   // the Mixit folder to import
  std::string update_file;                    // the database file to update
  // The database file to write; a job with one output fills it in when
  // empty. With several legacy files, the pattern "folder/*.QRW" of their
  // folder; one legacy file given a pattern goes to the name made from it.
  std::string output_file;
  // ".QRW" or ".QRV" for the files the job names; none keeps the previous
  // job's (".QRW" at first).
  std::optional<std::string> output_extension;
  // Whether replacing an existing database file asks first: the window
  // sets it when the output name is not one the user gave for this job.
  bool ask_before_replacing = false;
  // A legacy file that fails part way imports what was read before the
  // failure, and its report says where the reading stopped.
  bool salvage = false;
};

}  // namespace travesa::app
