#pragma once
// The report of an import job, once at its end (a batch included): one
// compact line per database written (rows per table, how many items were
// not imported) and the full list in a scrollable details area, in a
// dialog that never grows past the screen. The texts are app's.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "app/import_report_text.h"

namespace travesa::gui {

using app::ImportedDatabase;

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
