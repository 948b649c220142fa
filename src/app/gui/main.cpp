// Travesa's window. One copy per user session: a second start brings the
// running copy forward and ends.

#include <QApplication>
#include <iostream>
#include <memory>

#include "app/gui/main_window.h"
#include "app/gui/message_notifier.h"
#include "app/gui/spanish_texts.h"
#include "app/window/unattended.h"
#include "app/window/window_texts.h"
#include "base/interrupt_cleanup.h"
#include "platform/memory_reuse.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "platform/window_messages.h"

int main(int argc, char** argv) {
  using namespace travesa;
  platform::KeepFreedMemoryForReuse();
  if (argc > 1 && app::AsksForHelp(argv[1])) {
    std::cout << app::kWindowUsage;
    return 0;
  }
  std::unique_ptr<platform::MessageListener> listener;
  try {
    listener = platform::ClaimSingleInstance();
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  if (!listener) return 0;

  // A kill or the end of the session takes a job's unfinished files with it.
  base::InstallInterruptCleanup();
  QApplication application(argc, argv);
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
