#include "app/gui/import_report_dialog.h"

#include <QDialogButtonBox>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window/window_texts.h"

namespace travesa::gui {
namespace {

// Lines of details shown before the area scrolls.
constexpr int kDetailLinesShown = 12;
// Wide enough for a summary line of the usual tables to need few breaks.
constexpr int kPreferredWidth = 560;

}  // namespace

ImportReportDialog::ImportReportDialog(const std::vector<ImportedDatabase>& imported, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(app::kReportCaption));
  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(QString::fromStdString(app::ReportSummary(imported)), this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary_);

  auto* details_label = new QLabel(QString::fromUtf8(app::kReportDetailsLabel), this);
  details_ = new QPlainTextEdit(QString::fromStdString(app::ReportDetails(imported)), this);
  details_->setReadOnly(true);
  details_->setLineWrapMode(QPlainTextEdit::NoWrap);
  details_->setMaximumHeight(details_->fontMetrics().lineSpacing() * kDetailLinesShown +
                             2 * details_->frameWidth() + 8);
  details_label->setBuddy(details_);
  layout->addWidget(details_label);
  layout->addWidget(details_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  ok_button_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);

  // However long the report, the dialog and its button stay on the screen.
  if (const QScreen* screen = parent != nullptr ? parent->screen() : QDialog::screen()) {
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    setMaximumSize(room);
    const int width = std::min(std::max(sizeHint().width(), kPreferredWidth), room.width());
    // The wrapped summary is as tall as this width makes it, no taller.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : sizeHint().height();
    resize(width, std::min(height, room.height()));
  }
}

}  // namespace travesa::gui
