#include "app/gui/import_report_dialog.h"

#include <QDialogButtonBox>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace travesa::gui {
namespace {

constexpr char kReportCaption[] = "Resumen de la importación";
constexpr char kDetailsLabel[] = "&Detalles:";
// Lines of details shown before the area scrolls.
constexpr int kDetailLinesShown = 12;
// Wide enough for a summary line of the usual tables to need few breaks.
constexpr int kPreferredWidth = 560;

}  // namespace

QString ReportSummary(const std::vector<ImportedDatabase>& imported) {
  QStringList lines;
  for (const auto& [db_file, report] : imported) {
    QStringList tables;
    for (const auto& count : report.rows_written)
      tables << QString::fromStdString(count.table) + " " + QString::number(count.rows);
    QString line = QString::fromStdString(db_file.filename().string()) + ": " + tables.join(", ");
    const std::size_t left_out = report.LeftOutCount();
    const std::size_t unmatched = report.items.size() - left_out;
    if (left_out > 0) line += QString::fromUtf8(" — %1 no importados").arg(left_out);
    if (unmatched > 0) line += QString::fromUtf8(" — %1 importados sin correspondencia").arg(unmatched);
    lines << line;
  }
  return lines.join('\n');
}

QString ReportDetails(const std::vector<ImportedDatabase>& imported) {
  QStringList lines;
  for (const auto& [db_file, report] : imported) {
    lines << QString::fromStdString(db_file.filename().string());
    for (const auto& line : targetdb::DescribeImportReport(report))
      lines << "  " + QString::fromStdString(line);
  }
  return lines.join('\n');
}

ImportReportDialog::ImportReportDialog(const std::vector<ImportedDatabase>& imported, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kReportCaption));
  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(ReportSummary(imported), this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary_);

  auto* details_label = new QLabel(QString::fromUtf8(kDetailsLabel), this);
  details_ = new QPlainTextEdit(ReportDetails(imported), this);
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
