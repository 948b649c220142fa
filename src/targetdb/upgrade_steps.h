#pragma once
// The five steps that bring the tables of an older layout up to the current
// one, in the order they run: each with its name, the layouts whose files get
// it when they are opened, and how to tell that a folder already holds it.
// Opening a file, the update job, "upgrade-folder" and the update job's
// "already updated" test all walk this one table, through the connection of
// the database they work on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "paradox/paradox.h"
#include "targetdb/db_descriptor.h"
#include "targetdb/table_check.h"

namespace travesa::targetdb {

struct UpgradeStep {
  const char* name;
  // Older layouts that need the step as soon as a file of theirs is opened.
  // The update job runs every step whatever the layout.
  std::vector<std::int64_t> needed_by;
  // Runs the step on the tables of a database through its connection; what
  // it changes is written with the connection's tables. A schema statement
  // whose change is already there is passed over; any other failure
  // propagates with the engine's message.
  void (*apply)(paradox::Database& tables);
  // Whether the tables already hold what the step would leave. Throws the
  // engine's error when a table cannot be read, and std::system_error when
  // no private folder can be made for the fresh tables a step compares with.
  bool (*applied)(paradox::Database& tables);
};

const std::vector<UpgradeStep>& UpgradeSteps();

// The current layout, or one that an open knows how to upgrade.
bool IsKnownLayout(std::int64_t layout);

// The steps an open of that layout needs, then every step (the update job);
// each step's tables are written to the folder before the next one runs.
void ApplyStepsOnOpen(paradox::Database& tables, std::int64_t layout);
void ApplyEveryStep(paradox::Database& tables);

// The file names of the tables the steps and their tests read or change.
const std::vector<std::string>& StepTables();

// The update job's test of the tables, after ReadEveryTable gave their
// shapes: every table of the current layout is there with all its columns
// and named indexes, and every step is applied (the steps' tables are read
// through the connection). Anything it cannot read counts as a change still
// to make.
bool EveryStepApplied(paradox::Database& tables, const TableShapes& shapes);

// "upgrade-folder": every step on the tables of a folder, written back to
// it before it returns.
void UpgradeFolder(const std::filesystem::path& folder);

}  // namespace travesa::targetdb
