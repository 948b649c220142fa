#pragma once
// The report of an import job as text, for the window's report dialog and
// for an unattended run's standard error: one compact line per database
// written and the full list of what was left out.

#include <filesystem>
#include <string>
#include <vector>

#include "targetdb/import_report.h"

namespace travesa::app {

struct ImportedDatabase {
  std::filesystem::path db_file;
  targetdb::ImportReport report;
};

// "Granja.QRW: Nut.DB (nutrientes) 3, Ins.DB (insumos) 2, Val.DB (valores de
// nutrientes) 1.040 — 2 no importados", one line per database, with the
// count of items imported without a match as well.
std::string ReportSummary(const std::vector<ImportedDatabase>& imported);
// Every database's full report, under the full name it was written to.
std::string ReportDetails(const std::vector<ImportedDatabase>& imported);
// The summary and the details together: what is saved and copied.
std::string ReportText(const std::vector<ImportedDatabase>& imported);

}  // namespace travesa::app
