#pragma once
// Qt's own texts in Spanish: the file and folder dialogs, their buttons and
// questions, the standard buttons. The window is Spanish whatever the
// user's language, so they are loaded always.

#include <QCoreApplication>

namespace travesa::gui {

// Installs Qt's Spanish translations in `application`; false when they are
// not installed on this machine (Qt's English texts then stay).
bool InstallQtSpanishTexts(QCoreApplication& application);

}  // namespace travesa::gui
