#include "app/gui/spanish_texts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace travesa::gui {
namespace {

// Qt's Spanish texts with the window's word for a file.
class WindowWordsTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool Load() {
    return spanish_.load(QLocale(QLocale::Spanish), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }

  QString translate(const char* context, const char* source_text, const char* disambiguation,
                    int n) const override {
    QString text = spanish_.translate(context, source_text, disambiguation, n);
    return text.replace("fichero", "archivo").replace("Fichero", "Archivo");
  }
  bool isEmpty() const override { return spanish_.isEmpty(); }

 private:
  QTranslator spanish_;
};

}  // namespace

bool InstallQtSpanishTexts(QCoreApplication& application) {
  // Spanish whatever LANG says, with the dates and numbers of the user's
  // country: the file dialog's columns and the types it names follow it.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::system().territory()));
  // Owned by the application, so it lives as long as the texts are used.
  auto* translator = new WindowWordsTranslator(&application);
  if (!translator->Load()) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace travesa::gui
