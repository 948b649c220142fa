#pragma once
// The report of an import job, once at its end (a batch included): one
// compact line per database written (rows per table, how many items were
// not imported) and the full list in a scrollable details area, in a
// dialog that never grows past the screen.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <vector>

#include "targetdb/import_report.h"

namespace travesa::gui {

struct ImportedDatabase {
  std::filesystem::path db_file;
  targetdb::ImportReport report;
};

// "Granja.QRW: Nut.DB 3, Ins.DB 2, Val.DB 40 — 2 no importados", one line
// per database, with the count of items imported without a match as well.
QString ReportSummary(const std::vector<ImportedDatabase>& imported);
// Every database's full report, under its file name.
QString ReportDetails(const std::vector<ImportedDatabase>& imported);

class ImportReportDialog : public QDialog {
  Q_OBJECT

 public:
  ImportReportDialog(const std::vector<ImportedDatabase>& imported, QWidget* parent = nullptr);

  QLabel* summary() const { return summary_; }
  QPlainTextEdit* details() const { return details_; }
  QPushButton* okButton() const { return ok_button_; }

 private:
  QLabel* summary_;
  QPlainTextEdit* details_;
  QPushButton* ok_button_;
};

}  // namespace travesa::gui
