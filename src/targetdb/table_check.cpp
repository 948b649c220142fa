#include "targetdb/table_check.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii.h"
#include "base/file.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "paradox/paradox.h"
#include "targetdb/errors.h"
#include "targetdb/messages.h"
#include "targetdb/upgrade_steps.h"

namespace travesa::targetdb {
namespace fs = std::filesystem;
namespace {

std::vector<std::string> TableFileNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const base::FolderEntry& entry : base::FolderEntries(folder)) {
    const std::string name = base::PathUtf8(entry.path.filename());
    if (fs::is_regular_file(base::SystemName(entry.path), error) &&
        base::AsciiUppered(base::PathUtf8(entry.path.extension())) == ".DB")
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The engine's messages name the table as a rule; one that does not is
// said of the table.
std::string DamagedMessage(const std::string& table, const std::exception& error) {
  const std::string said = error.what();
  if (said.find(table) != std::string::npos) return said;
  return base::WithNames(messages::kDamagedTable, {table, said});
}

}  // namespace

TableShapes ReadEveryTable(paradox::Database& tables) {
  std::set<std::string> step_tables;
  for (const std::string& name : StepTables()) step_tables.insert(base::AsciiUppered(name));
  TableShapes shapes;
  for (const std::string& name : TableFileNames(tables.Folder())) {
    const std::string key = base::AsciiUppered(name);
    try {
      if (step_tables.contains(key)) {
        const paradox::Table& table = tables.OpenTable(name);
        for (std::size_t i = 0; i < table.RecordCount(); ++i) table.Record(i);
        shapes[key] = {table.Fields(), table.Indexes()};
      } else {
        shapes[key] = paradox::CheckTable(tables, name);
      }
    } catch (const paradox::Error& error) {
      throw Error(DamagedMessage(name, error));
    }
  }
  return shapes;
}

}  // namespace travesa::targetdb
