#include "targetdb/schema_repair.h"

#include <exception>

#include "paradox/paradox.h"
#include "targetdb/db_descriptor.h"
#include "targetdb/schema.h"
#include "targetdb/table_check.h"
#include "targetdb/upgrade_steps.h"

namespace travesa::targetdb {

std::vector<std::string> MissingQuorelTables(const std::filesystem::path& folder) {
  paradox::Database tables;
  tables.Open(folder, /*read_only=*/true);
  std::vector<std::string> missing;
  for (const auto& table : QuorelTables())
    if (!tables.TableExists(table.file_name)) missing.push_back(table.file_name);
  return missing;
}

void CreateMissingTables(const std::filesystem::path& folder, const std::vector<std::string>& file_names) {
  paradox::Database tables;
  tables.Open(folder);
  for (const auto& table : QuorelTables())
    for (const auto& name : file_names)
      if (name == table.file_name) tables.CreateTable(table.file_name, table.fields, table.indexes);
}

std::int64_t LayoutOfTables(const std::filesystem::path& folder) {
  paradox::Database tables;
  tables.Open(folder, /*read_only=*/true);
  try {
    return EveryStepApplied(tables, ReadEveryTable(tables)) ? kVerCurrent : kVer1030_01;
  } catch (const std::exception&) {
    return kVer1030_01;
  }
}

}  // namespace travesa::targetdb
