#pragma once
// A fresh database folder to import a source model into, with a connection
// to its tables.

#include <string>

#include "legacy/legacy.h"
#include "targetdb/create_db.h"
#include "targetdb/importer.h"
#include "testing/scratch_dir.h"

namespace travesa::test {

class FreshDatabase {
 public:
  FreshDatabase() {
    targetdb::CreateTables(dir_.path());
    tables_.Open(dir_.path());
  }

  paradox::Database& Tables() { return tables_; }
  const std::filesystem::path& Folder() const { return dir_.path(); }
  // The summary of the last import that ended well; empty before one.
  const targetdb::DbDescriptor& Summary() const { return summary_; }

  // Imports the model as on `today` and closes the connection, so every
  // table is on disk.
  targetdb::ImportReport Import(const legacy::SourceModel& model, const std::string& today = "14/12/2026") {
    targetdb::ImportResult result = targetdb::Importer().Import(tables_, model, today);
    tables_.Close();
    summary_ = result.summary;
    return result.report;
  }

 private:
  ScratchDir dir_;
  paradox::Database tables_;
  targetdb::DbDescriptor summary_;
};

}  // namespace travesa::test
