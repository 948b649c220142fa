// Travesa's window. One copy per user session: a second start brings the
// running copy forward and ends.

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/gui/main_window.h"
#include "app/gui/message_notifier.h"
#include "app/gui/spanish_texts.h"
#include "app/program_version.h"
#include "app/window/unattended.h"
#include "app/window/window_texts.h"
#include "base/interrupt_cleanup.h"
#include "platform/memory_reuse.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "platform/window_messages.h"

namespace {

// Qt gives up on a session without a display with its own English advice
// and an abort; the user reads why in Spanish instead, and the run ends as
// a failed one. Only while the application starts: later messages are Qt's.
void NoDisplayMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& /*message*/) {
  if (type != QtFatalMsg) return;
  std::cerr << travesa::app::kNeedsDesktop << '\n';
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace travesa;
  platform::KeepFreedMemoryForReuse();
  if (argc > 1 && app::AsksForHelp(argv[1])) {
    std::cout << app::kWindowUsage;
    return 0;
  }
  if (argc > 1 && app::AsksForVersion(argv[1])) {
    std::cout << app::VersionText() << '\n';
    return 0;
  }
  // A kill or the end of the session takes a job's unfinished files with it.
  base::InstallInterruptCleanup();
  const QtMessageHandler qt_messages = qInstallMessageHandler(NoDisplayMessage);
  QApplication application(argc, argv);
  qInstallMessageHandler(qt_messages);
  std::unique_ptr<platform::MessageListener> listener;
  try {
    listener = platform::ClaimSingleInstance();
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  if (!listener) return 0;
  QApplication::setApplicationName(platform::kMainWindowClassName);
  gui::InstallQtSpanishTexts(application);
  targetdb::Importer importer;
  const QString command_line_file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const std::unique_ptr<app::Answerer> unattended = app::UnattendedAnswererIfAsked();
  gui::MainWindow window(importer, platform::ProgramFolder(), command_line_file, platform::kShareBlockName,
                         unattended.get());
  gui::MessageNotifier notifier(std::move(listener));
  QObject::connect(&notifier, &gui::MessageNotifier::received, &window,
                   &gui::MainWindow::HandleImporterMessage);
  window.show();
  return QApplication::exec();
}
