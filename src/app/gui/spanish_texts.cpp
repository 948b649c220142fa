#include "app/gui/spanish_texts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace travesa::gui {

bool InstallQtSpanishTexts(QCoreApplication& application) {
  // Owned by the application, so it lives as long as the texts are used.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::Spanish), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace travesa::gui
