/*
 * Suggests kReportFileName in the folder of the first import, or the bare file name when the list
 * is empty.
 */
#include "app/window/report_file.h"

#include "app/window/window_texts.h"
#include "base/utf8_path.h"

namespace travesa::app {

std::filesystem::path SuggestedReportFile(const std::vector<ImportedDatabase>& imported) {
  const std::filesystem::path first = imported.empty() ? std::filesystem::path() : imported.front().db_file;
  return first.parent_path() / base::Utf8Path(kReportFileName);
}

}  // namespace travesa::app
