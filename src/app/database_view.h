#pragma once
// A database file unpacked into a private temporary folder, for reading
// only: its descriptor and its tables. Nothing is written back, and the
// folder goes when the view does.

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui.h"
#include "base/temp_folder.h"
#include "paradox/paradox.h"
#include "platform/user_locale.h"
#include "targetdb/db_descriptor.h"

namespace travesa::app {

class DatabaseView {
 public:
  // Raises workspace::Error "No existe el archivo <name>" for a missing
  // file, or what the archive reader found in one it cannot read; the archive's question about a failed file
  // goes through `ui`. The descriptor is read with `locale`.
  DatabaseView(const std::filesystem::path& db_file, app::Ui& ui, const platform::UserLocale& locale);
  ~DatabaseView();
  DatabaseView(const DatabaseView&) = delete;
  DatabaseView& operator=(const DatabaseView&) = delete;

  const targetdb::DbDescriptor& Descriptor() const { return info_; }
  // The tables in the file: those of the current layout in their order, then
  // any other, by name.
  std::vector<std::string> TableNames() const;
  // Raises paradox::TableNotFound for a name the file does not hold.
  const paradox::Table& Table(const std::string& name);

 private:
  base::TempFolder folder_;  // declared first: removed after the tables close
  paradox::Database db_;
  targetdb::DbDescriptor info_;
};

}  // namespace travesa::app
