#pragma once
// One QApplication on the offscreen platform for the whole test program, a
// private runtime folder for the sockets, and helpers to run our programs.

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "testing/scratch_dir.h"

namespace travesa::test {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "app_gui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals may already be gone.
  static QApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *application;
}

// The environment of a program started by a test: offscreen, unattended,
// with its own program folder and socket folder.
inline QProcessEnvironment ProgramEnvironment(const std::filesystem::path& home,
                                              const std::filesystem::path& runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TRAVESA_UNATTENDED", "1");
  env.insert("TRAVESA_HOME", QString::fromStdString(home.string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  return env;
}

inline QString Program(const char* name) { return QString(TRAVESA_BIN_DIR) + "/" + name; }

}  // namespace travesa::test
