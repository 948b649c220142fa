#pragma once
// A database file unpacked into a working folder of its own below the
// program's folder, for reading only: its descriptor and its tables.
// Nothing is written back, and the folder goes when the view does; one left
// by a killed view is removed by the next job, as any working folder is.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui.h"
#include "paradox/paradox.h"
#include "platform/user_locale.h"
#include "targetdb/db_descriptor.h"
#include "workspace/work_folders.h"

namespace travesa::app {

class DatabaseView {
 public:
  // Raises workspace::Error "No existe el archivo <name>" for a missing
  // file, or what the archive reader found in one it cannot read (a folder
  // is no database file); the archive's question about a failed file goes
  // through `ui`. The working folder is below `program_folder` (see
  // platform::ProgramFolder()). The descriptor is read with `locale`.
  DatabaseView(const std::filesystem::path& db_file, const std::filesystem::path& program_folder, app::Ui& ui,
               const platform::UserLocale& locale);
  ~DatabaseView();
  DatabaseView(const DatabaseView&) = delete;
  DatabaseView& operator=(const DatabaseView&) = delete;

  const targetdb::DbDescriptor& Descriptor() const { return info_; }
  // The tables in the file: those of the current layout in their order, then
  // any other, by name.
  std::vector<std::string> TableNames() const;
  // Raises paradox::TableNotFound for a name the file does not hold.
  const paradox::Table& Table(const std::string& name);
  // The same table's rows one at a time, for showing a table of any size.
  std::unique_ptr<paradox::TableRows> Rows(const std::string& name) const;

 private:
  workspace::WorkFolders folders_;  // declared first: the folder goes after the tables close
  std::filesystem::path folder_;
  paradox::Database db_;
  targetdb::DbDescriptor info_;
};

}  // namespace travesa::app
