#pragma once
// An editor with a list dialog: a line for the name, a button with the hint
// "Ver lista" beside it, and the key F2 in the line opening the same dialog.

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace travesa::gui {

class ListEdit : public QWidget {
  Q_OBJECT

 public:
  explicit ListEdit(QWidget* parent = nullptr);

  QString text() const { return line_->text(); }
  void setText(const QString& text) { line_->setText(text); }
  QLineEdit* line() const { return line_; }
  QToolButton* button() const { return button_; }

  // Opens the list dialog, as the button and F2 do.
  void openDialog();

 signals:
  // The user closed the list dialog with a choice.
  void chosenInDialog();
  // The user typed in the line.
  void textEdited(const QString& text);

 protected:
  // Shows the dialog; true when something was chosen.
  virtual bool runDialog() = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* line_;
  QToolButton* button_;
};

}  // namespace travesa::gui
