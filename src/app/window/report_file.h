#pragma once
// Where both windows offer to save an import's report.

#include <filesystem>
#include <vector>

#include "app/import_report_text.h"

namespace travesa::app {

// Beside the first database written, where the user looks for it.
std::filesystem::path SuggestedReportFile(const std::vector<ImportedDatabase>& imported);

}  // namespace travesa::app
