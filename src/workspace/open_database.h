#pragma once
// A database file open in its working folder: the file, the folder, the
// descriptor, whether anything is unsaved, and the connection to the tables.
// Closing it (or letting it go) removes the working folder.

#include <filesystem>

#include "paradox/paradox.h"
#include "targetdb/db_descriptor.h"
#include "workspace/job_context.h"

namespace travesa::workspace {

class OpenDatabase {
 public:
  // Made by the Workspace: connects to the tables in work_folder (read-only
  // as the context's settings say) through a connection of its own. A
  // failure to connect closes it again.
  OpenDatabase(JobContext& context, std::filesystem::path db_file, std::filesystem::path work_folder,
               targetdb::DbDescriptor descriptor);
  // Closes; nothing can be reported here.
  ~OpenDatabase();
  OpenDatabase(const OpenDatabase&) = delete;
  OpenDatabase& operator=(const OpenDatabase&) = delete;

  const std::filesystem::path& File() const { return file_; }
  const std::filesystem::path& WorkFolder() const { return work_folder_; }
  // Written back by the next save.
  targetdb::DbDescriptor& Descriptor() { return descriptor_; }
  // The one connection to the tables of the working folder, open while the
  // database is; what it has not written yet the next save writes.
  paradox::Database& Tables() { return tables_; }
  // Takes the summary of an import into these tables into the descriptor.
  void TakeImportSummary(const targetdb::DbDescriptor& summary);
  bool IsOpen() const { return open_; }

  // Whether there are changes a save would write. The jobs save explicitly
  // and never set it.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Writes pending table changes and the descriptor, then packs the working
  // folder into File(), the previous file becoming its ".bkp". Throws
  // DatabaseFileNotWritten, or archive::Aborted when the failed-file handler
  // stopped the packing.
  void Save();
  // The same into another file, which becomes File(); the file read stays as
  // it was unless the two names are the same.
  void SaveAs(const std::filesystem::path& db_file);

  // Closes the tables and removes the working folder. Unsaved changes are
  // dropped: asking about them is the caller's.
  void Close();

 private:
  // Close() for the destructor and a failed connection: nothing can be
  // reported there.
  void CloseIgnoringErrors();
  // Writes every open table in one transaction; rolls back and rethrows.
  void FlushTables();

  JobContext& context_;
  std::filesystem::path file_;
  std::filesystem::path work_folder_;
  targetdb::DbDescriptor descriptor_;
  paradox::Database tables_;
  bool modified_ = false;
  bool open_ = true;
};

}  // namespace travesa::workspace
