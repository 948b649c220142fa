#pragma once
// A fresh database folder to import a source model into, with the importer
// connected to it.

#include <string>

#include "legacy/legacy.h"
#include "testing/scratch_dir.h"
#include "targetdb/create_db.h"
#include "targetdb/importer.h"

namespace travesa::test {

class FreshDatabase {
 public:
  FreshDatabase() {
    targetdb::CreateTables(dir_.path());
    importer_.Connection().Open(dir_.path());
  }

  targetdb::Importer& Importer() { return importer_; }
  const std::filesystem::path& Folder() const { return dir_.path(); }

  // Imports the model as on `today` and closes the connection, so every
  // table is on disk.
  targetdb::ImportReport Import(const legacy::SourceModel& model, const std::string& today = "14/12/2026") {
    targetdb::ImportReport report = importer_.Import(model, today);
    importer_.Connection().Close();
    return report;
  }

 private:
  ScratchDir dir_;
  targetdb::Importer importer_;
};

}  // namespace travesa::test
