#include "app/gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/db_file_names.h"
#include "app/gui/message_boxes.h"
#include "app/gui/window_texts.h"
#include "app/job_texts.h"

namespace travesa::gui {
namespace {

constexpr int kClientWidth = 534;
constexpr int kClientHeight = 351;
// A window shows so many lines of an import report; the command line shows all.
constexpr std::size_t kReportLinesShown = 25;

QLabel* StepNumber(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet("color: red;");
  return label;
}

QWidget* Page(const char* text, ListEdit* editor) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel(text, page);
  label->setWordWrap(true);
  label->setBuddy(editor);
  layout->addWidget(label);
  layout->addWidget(editor);
  layout->addStretch();
  return page;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

MainWindow::MainWindow(targetdb::Importer& importer, std::filesystem::path program_folder,
                       QString command_line_file, std::string share_block, QWidget* parent)
    : QWidget(parent),
      driver_(importer, *this, std::move(program_folder), this),
      command_line_file_(std::move(command_line_file)),
      host_(std::move(share_block)) {
  presenter_ = [this](platform::MessageKind kind, const std::string& caption, const std::string& text,
                      platform::MessageButtons buttons) {
    return ShowMessageBox(this, kind, caption, text, buttons);
  };
  BuildControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  setFixedSize(kClientWidth, kClientHeight);
  QFont font("MS Sans Serif", 8);
  font.setBold(true);
  setFont(font);

  fnyaq_ = new FileNameEdit({".yaq", kFilterYaq, kYaqDialogTitle, true, false}, this);
  de_mixit_ = new FolderEdit(kMixitDialogText, this);
  fn_update_ = new FileNameEdit({".qrw", kFilterDb, kUpdateDialogTitle, true, false}, this);
  fn_qrw_ = new FileNameEdit({".qrw", kFilterDb, kOutputDialogTitle, false, true}, this);

  pc_ = new QTabWidget(this);
  pc_->setDocumentMode(true);
  tsyaq_ = Page(kLabel1, fnyaq_);
  tab_sheet2_ = Page(kLabel2, de_mixit_);
  tqrw_ = Page(kLabel10, fn_update_);
  pc_->addTab(tsyaq_, kTabYaq);
  pc_->addTab(tab_sheet2_, kTabMixit);
  pc_->addTab(tqrw_, kTabUpdate);
  pc_->setCurrentWidget(tqrw_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(kLabel3, this));
  auto* step1 = new QHBoxLayout;
  step1->addWidget(StepNumber(kLabel4, this));
  step1->addWidget(new QLabel(kLabel5, this), 1);
  layout->addLayout(step1);
  layout->addWidget(pc_);

  auto* step2 = new QHBoxLayout;
  step2->addWidget(StepNumber(kLabel6, this), 0, Qt::AlignTop);
  auto* label7 = new QLabel(kLabel7, this);
  label7->setWordWrap(true);
  step2->addWidget(label7, 1);
  layout->addLayout(step2);
  l2_ = new QLabel(kL2, this);
  l2_->setBuddy(fn_qrw_);
  layout->addWidget(l2_);
  layout->addWidget(fn_qrw_);

  auto* step3 = new QHBoxLayout;
  step3->addWidget(StepNumber(kLabel8, this));
  auto* label9 = new QLabel(kLabel9, this);
  step3->addWidget(label9);
  step3->addStretch();
  bit_btn1_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), kImportButton, this);
  label9->setBuddy(bit_btn1_);
  bit_btn2_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), kCloseButton, this);
  step3->addWidget(bit_btn1_);
  step3->addWidget(bit_btn2_);
  layout->addLayout(step3);

  pb_ = new QProgressBar(this);
  pb_->setRange(0, 100);
  pb_->setVisible(false);
  layout->addWidget(pb_);

  connect(bit_btn1_, &QPushButton::clicked, this, &MainWindow::BitBtn1Click);
  connect(bit_btn2_, &QPushButton::clicked, this, &QWidget::close);
  connect(fnyaq_, &ListEdit::afterDialog, this, &MainWindow::fnyaqAfterDialog);
  connect(fn_update_, &ListEdit::afterDialog, this, &MainWindow::fnyaqAfterDialog);
  connect(fn_qrw_, &ListEdit::afterDialog, this, &MainWindow::fnQRWAfterDialog);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void MainWindow::FormShow() {
  if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
  fn_update_->setFilterIndex(app::kQuorelFilter);
  fn_qrw_->setFilterIndex(app::kQuorelFilter);
  setWindowTitle(app::kVersionCaption);
  pc_->setTabText(pc_->indexOf(tqrw_), Q(kTabUpdate + std::string(app::kQuorelExtension)));
  host_.Detect();
  if (!command_line_file_.isEmpty()) {
    fnyaq_->setSelection({command_line_file_});
    fnyaq_->setFileName(command_line_file_);
    fn_qrw_->setFileName(Q(app::WithExtension(S(command_line_file_), driver_.OutputExtension())));
    pc_->setCurrentWidget(tsyaq_);
    // A scripted run imports the named file as if "&Importar" were pressed.
    if (UnattendedRun()) QMetaObject::invokeMethod(this, &MainWindow::BitBtn1Click, Qt::QueuedConnection);
  }
  fn_update_->setFocus();
}

void MainWindow::fnyaqAfterDialog() {
  const std::string& ext = driver_.OutputExtension();
  if (pc_->currentWidget() == tsyaq_) {
    const QStringList& chosen = fnyaq_->selection();
    if (chosen.size() >= 2) {
      l2_->setText(Q(kL2Batch + ext + kL2BatchEnd));
      fn_qrw_->setFileName(Q(app::BatchPattern(S(fnyaq_->fileName()), ext)));
    } else if (chosen.size() == 1) {
      fn_qrw_->setFileName(Q(app::WithExtension(S(fnyaq_->fileName()), ext)));
    }
  } else if (pc_->currentWidget() == tqrw_) {
    fn_qrw_->setFileName(Q(app::WithExtension(S(fn_update_->fileName()), ext)));
  }
}

void MainWindow::fnQRWAfterDialog() {
  const std::string ext = app::ExtensionForFilter(fn_qrw_->filterIndex()).value_or(driver_.OutputExtension());
  fn_qrw_->setFileName(Q(app::WithExtension(S(fn_qrw_->fileName()), ext)));
}

app::JobRequest MainWindow::RequestFromEditors() const {
  app::JobRequest request;
  if (pc_->currentWidget() == tsyaq_)
    request.kind = app::JobKind::ImportLegacy;
  else if (pc_->currentWidget() == tab_sheet2_)
    request.kind = app::JobKind::ImportMixit;
  else
    request.kind = app::JobKind::UpdateDatabase;
  request.legacy_file = S(fnyaq_->fileName());
  for (const QString& name : fnyaq_->selection()) request.legacy_selection.push_back(S(name));
  request.mixit_folder = S(de_mixit_->text());
  request.update_file = S(fn_update_->fileName());
  request.output_file = S(fn_qrw_->fileName());
  request.output_extension = app::ExtensionForFilter(fn_qrw_->filterIndex());
  return request;
}

void MainWindow::SetControlsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(pc_), static_cast<QWidget*>(fn_qrw_),
                           static_cast<QWidget*>(bit_btn1_), static_cast<QWidget*>(bit_btn2_)})
    control->setEnabled(enabled);
}

void MainWindow::BitBtn1Click() {
  if (job_running_) return;
  job_running_ = true;
  SetControlsEnabled(false);
  app::JobRequest request = RequestFromEditors();
  const app::JobEnd end = driver_.Run(request);
  fn_qrw_->setFileName(Q(request.output_file));
  SetControlsEnabled(true);
  job_running_ = false;
  emit jobFinished(end);
  const bool job_completed = end == app::JobEnd::Imported || end == app::JobEnd::AlreadyUpToDate;
  if (host_.StartedByHost() && job_completed) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // No close in the middle of a job: its files would be left half-written.
  if (job_running_) {
    event->ignore();
    return;
  }
  host_.HandOff(S(fnyaq_->fileName()), S(fn_qrw_->fileName()), driver_.WorkFolderLeft());
  event->accept();
}

void MainWindow::HandleImporterMessage(const platform::WindowMessage& message) {
  if (message.message != platform::WM_IMPORTER || message.wparam != platform::kImporterBringToFront) return;
  if (isMinimized()) {
    showNormal();
  } else {
    raise();
    activateWindow();
  }
}

void MainWindow::Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  const platform::WindowMessage posted{message, static_cast<std::int32_t>(wparam),
                                       static_cast<std::int32_t>(lparam)};
  QMetaObject::invokeMethod(
      this, [this, posted] { HandleImporterMessage(posted); }, Qt::QueuedConnection);
}

platform::DialogResult MainWindow::ShowMessage(platform::MessageKind kind, const std::string& caption,
                                               const std::string& text, platform::MessageButtons buttons) {
  return presenter_(kind, caption, text, buttons);
}

platform::DialogResult MainWindow::ShowErrorDialog(const ErrorDialogTexts& texts, const std::string& message,
                                                   const platform::FailedFile& file) {
  return ShowArchiveErrorDialog(this, texts, message, file);
}

std::optional<std::string> MainWindow::ShowInputDialog(const std::string& caption, const std::string& prompt,
                                                       const std::string& value) {
  return ShowInputLine(this, caption, prompt, value);
}

void MainWindow::ProcessMessages() { QCoreApplication::processEvents(); }

void MainWindow::SetBusyCursor(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void MainWindow::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void MainWindow::ShowProgressBar(bool visible) { pb_->setVisible(visible); }

void MainWindow::SetProgress(int percent) { pb_->setValue(percent); }

void MainWindow::ShowImportReport(const std::filesystem::path& db_file,
                                  const targetdb::ImportReport& report) {
  if (report.items.empty()) return;
  const auto lines = targetdb::DescribeImportReport(report);
  std::string text = db_file.filename().string() + ":";
  for (std::size_t i = 0; i < lines.size() && i < kReportLinesShown; ++i) text += "\n" + lines[i];
  if (lines.size() > kReportLinesShown) text += "\n...";
  ShowMessage(platform::MessageKind::Warning, "Advertencia", text, platform::MessageButtons::Ok);
}

}  // namespace travesa::gui
