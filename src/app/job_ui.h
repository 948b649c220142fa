#pragma once
// What a job shows while it runs: the window and the command line each
// implement it, the tests script it. Message boxes come from app::Ui.

#include <filesystem>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/ui.h"
#include "targetdb/import_report.h"

namespace travesa::app {

class JobUi : public app::Ui {
 public:
  // The text of the step in progress (the window's caption).
  virtual void SetCaption(const std::string& caption) = 0;
  // The progress bar is shown from the open to the end of a job's steps.
  virtual void ShowProgressBar(bool visible) = 0;
  virtual void SetProgress(int percent) = 0;
  // What one import wrote and left out, once its file is saved.
  virtual void ShowImportReport(const std::filesystem::path& db_file,
                                const targetdb::ImportReport& report) = 0;
  // Whether to write a repaired copy of the damaged database file an
  // update could not read, under `copy` beside it; no unless someone is
  // there to want one.
  virtual bool OffersRepairedCopy(const std::filesystem::path& /*db_file*/,
                                  const std::filesystem::path& /*copy*/) {
    return false;
  }
  // The database file an update wrote, once it is in place (an import's
  // comes with its report).
  virtual void ShowDatabaseWritten(const std::filesystem::path& /*db_file*/) {}
  // A job wrote its database files (db_files, in the order written):
  // "Archivo importado correctamente.", and a window names the files.
  virtual void ShowImported(const std::vector<std::string>& /*db_files*/) {
    ShowMessage(MessageKind::Information, kInformationCaption, kImported, MessageButtons::Ok);
  }
};

}  // namespace travesa::app
