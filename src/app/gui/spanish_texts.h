#pragma once
// Qt's own texts in Spanish: the file and folder dialogs, their buttons and
// questions, the standard buttons. The window is Spanish whatever the
// user's language, so they are loaded always, in the window's words
// ("archivo", where Qt's Spanish says "fichero"), and the dialogs write
// dates and numbers as the user's country does.

#include <QCoreApplication>

namespace travesa::gui {

// Installs Qt's Spanish translations in `application` and makes Spanish of
// the user's country the default locale; false when the translations are
// not installed on this machine (Qt's English texts then stay).
bool InstallQtSpanishTexts(QCoreApplication& application);

}  // namespace travesa::gui
