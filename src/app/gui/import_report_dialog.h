#pragma once
// The report of an import job, once at its end (a batch included): one
// compact line per database written (rows per table, how many items were
// not imported) and the full list, under the name each database was
// written to, wrapped in a details area that takes the dialog's room, in a
// dialog that never grows past the screen. The report can be saved as a
// text file and copied. The texts are app's.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <vector>

#include "app/import_report_text.h"

namespace travesa::gui {

using app::ImportedDatabase;

class ImportReportDialog : public QDialog {
  Q_OBJECT

 public:
  ImportReportDialog(const std::vector<ImportedDatabase>& imported, QWidget* parent = nullptr);

  // The name "&Guardar..." saves to, or empty when the user cancels; tests
  // replace the file dialog.
  using SaveNameChooser = std::function<QString(const QString& suggested)>;
  void setSaveNameChooser(SaveNameChooser chooser) { choose_save_name_ = std::move(chooser); }

  QLabel* summary() const { return summary_; }
  QPlainTextEdit* details() const { return details_; }
  QPushButton* okButton() const { return ok_button_; }
  QPushButton* saveButton() const { return save_button_; }
  QPushButton* copyButton() const { return copy_button_; }

 private:
  void Save();

  QString text_;  // the whole report, as saved and copied
  QString suggested_name_;
  SaveNameChooser choose_save_name_;
  QLabel* summary_;
  QPlainTextEdit* details_;
  QPushButton* ok_button_;
  QPushButton* save_button_;
  QPushButton* copy_button_;
};

}  // namespace travesa::gui
