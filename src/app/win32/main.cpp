// Travesa's window on Windows. One copy per desktop: a second start finds
// the first by its class name, asks it to come forward and ends at once,
// its own argument unused. An unattended run ends with its job's exit code.

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program_version.h"
#include "app/win32/native_main_window.h"
#include "app/window/unattended.h"
#include "app/window/window_texts.h"
#include "base/interrupt_cleanup.h"
#include "platform/console.h"
#include "platform/desktop/native_ui/native_dialogs.h"
#include "platform/desktop/native_ui/native_window.h"
#include "platform/memory_reuse.h"
#include "platform/program_folder.h"
#include "platform/window_messages.h"
#include "platform/window_post.h"

int main(int argc, char** argv) {
  using namespace travesa;
  platform::KeepFreedMemoryForReuse();
  const std::vector<std::string> arguments = platform::Utf8Arguments(argc, argv);
  if (arguments.size() > 1 && app::AsksForHelp(arguments[1])) {
    std::cout << app::kWindowUsage;
    return 0;
  }
  if (arguments.size() > 1 && app::AsksForVersion(arguments[1])) {
    std::cout << app::VersionText() << '\n';
    return 0;
  }
  if (const std::uint32_t running = platform::FindMainWindow(); running != 0) {
    platform::PostWindowMessage(running, {platform::WM_IMPORTER, platform::kImporterBringToFront, 0});
    return 0;
  }
  // A job's unfinished files go with the process if it is ended.
  base::InstallInterruptCleanup();
  try {
    targetdb::Importer importer;
    const std::unique_ptr<app::Answerer> unattended = app::UnattendedAnswererIfAsked();
    app::win32::NativeMainWindow window(importer, platform::ProgramFolder(),
                                        arguments.size() > 1 ? arguments[1] : std::string(),
                                        {.answerer = unattended.get()});
    window.Show();
    // An unattended run's window ends the loop with its job's exit code.
    return platform::native_ui::RunMessageLoop();
  } catch (const std::exception& e) {
    // Nothing of the window is left to show it in.
    std::cerr << e.what() << '\n';
    platform::native_ui::ShowMessageBox(0, platform::native_ui::BoxIcon::Error,
                                        platform::kMainWindowClassName, e.what(),
                                        platform::native_ui::BoxButtons::Ok);
    return 1;
  }
}
