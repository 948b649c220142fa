#pragma once
// The Quorel tables of a damaged database's folder against the schema: the
// ones missing, made empty when a repair asks, and the layout the tables
// hold, for a descriptor that no longer says it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace travesa::targetdb {

// The file names of the tables of a new database that `folder` lacks.
std::vector<std::string> MissingQuorelTables(const std::filesystem::path& folder);

// A named index of the schema that a table of `folder` lacks, its columns
// all there.
struct MissingIndex {
  std::string table;  // the file name
  std::string index;
};
std::vector<MissingIndex> MissingSchemaIndexes(const std::filesystem::path& folder);
// Adds each index named as the schema defines it; the tables are written
// before it returns.
void AddMissingIndexes(const std::filesystem::path& folder, const std::vector<MissingIndex>& missing);

// Creates each table named empty, from the schema of a new database; the
// steps of an older layout pass over what it already holds.
void CreateMissingTables(const std::filesystem::path& folder, const std::vector<std::string>& file_names);

// The layout the tables of `folder` hold: the current one when every step
// is applied, else the oldest, so that opening the file applies what is
// still missing.
std::int64_t LayoutOfTables(const std::filesystem::path& folder);

}  // namespace travesa::targetdb
