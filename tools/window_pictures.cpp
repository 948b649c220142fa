// Draws the README's pictures of the window: each tab with its source
// filled in, the question before a job replaces a file the user did not
// name, and the import report of a batch of two small legacy files, of
// which one names nutrients and ingredients it does not hold.
//
//   window_pictures WORK_FOLDER OUT_FOLDER      (on an X screen, e.g. Xvfb)

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/gui/import_report_dialog.h"
#include "app/gui/main_window.h"
#include "app/gui/message_boxes.h"
#include "app/gui/spanish_texts.h"
#include "samples/yaq_writer.h"

namespace {

namespace fs = std::filesystem;
using travesa::legacy::CategoriaItem;

void WriteSource(const fs::path& file, bool with_faults) {
  travesa::test::YaqFixture f;
  f.nutrientes = {{"Precio", "$/t", 10}, {"Materia seca", "%", 11}, {"Prote\xEDna bruta", "% MS", 12}};
  f.insumos = {{"Ma\xEDz grano", 2, 100, {{10, 120.0}, {11, 88.0}, {12, 8.5}}},
               {"Harina de soja", 2, 101, {{10, 310.0}, {11, 89.0}, {12, 44.0}}}};
  CategoriaItem cat;
  cat.ListasInsumos = {{0, "Lactancia", {{100, 0.1, 0.5}}}};
  if (with_faults) {
    // Values of nutrients and a restriction of an ingredient the file does not hold.
    f.insumos[0].Valores.push_back({20, 1.0});
    f.insumos[1].Valores.push_back({21, 2.0});
    cat.ListasInsumos[0].Restricciones.push_back({150, 0.0, 0.2});
    cat.Mezclas = {
        {"N\xFA"
         "cleo mineral",
         {{100, 40.0}, {160, 5.0}, {161, 2.0}}}};
  }
  cat.Codigo = 1;
  cat.Nombre = "Vacas lecheras";
  cat.PriceNutrient = 10;
  cat.DryMatterNutrient = 11;
  f.categorias = {cat};
  f.default_categoria = 1;
  std::ofstream(file, std::ios::binary) << travesa::test::WriteYaq(f).bytes();
}

// Saves `widget` as it shows now; false (and told) when it cannot.
bool Save(QWidget& widget, const QString& file) {
  QApplication::processEvents();
  if (widget.grab().save(file)) {
    std::cout << file.toStdString() << '\n';
    return true;
  }
  std::cerr << "no se pudo guardar " << file.toStdString() << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace travesa;
  if (argc != 3) {
    std::cerr << "uso: window_pictures CARPETA CARPETA_DE_SALIDA\n";
    return 2;
  }
  const fs::path work = argv[1];
  const QString out = QString::fromLocal8Bit(argv[2]) + "/";
  const fs::path data = work / "datos";
  fs::create_directories(data);
  WriteSource(data / "Tambo.yaq", false);
  WriteSource(data / "Engorde.yaq", true);
  const QString folder = QString::fromStdString(data.string());

  QApplication application(argc, argv);
  gui::InstallQtSpanishTexts(application);
  targetdb::Importer importer;
  gui::MainWindow window(importer, work / "programa", {});
  bool saved = true;
  // Boxes are drawn as the window shows them, saved, and answered "No":
  // a question stops the job before anything is written.
  QString next_box;
  window.setMessagePresenter([&](app::MessageKind kind, const std::string& caption, const std::string& text,
                                 app::MessageButtons buttons) {
    if (next_box.isEmpty()) {
      if (kind == app::MessageKind::Error) std::cerr << text << '\n';
      return app::DialogResult::No;
    }
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        saved = Save(*box, next_box) && saved;
        box->done(0);  // no button of the box: the job is not run
      }
    });
    const app::DialogResult answer = gui::ShowMessageBox(&window, kind, caption, text, buttons);
    next_box.clear();
    return answer;
  });
  window.setReportPresenter([&](const std::vector<gui::ImportedDatabase>& imported) {
    gui::ImportReportDialog dialog(imported, &window);
    dialog.show();
    saved = Save(dialog, out + "import-report.png") && saved;
  });
  window.show();

  // The update tab, as the window opens on it, with a database to update.
  window.updateFileEdit()->setFileName(folder + "/Granja.qrw");
  window.outputFileEdit()->setFileName(folder + "/Granja.qrw");
  saved = Save(window, out + "window-update.png") && saved;

  window.tabs()->setCurrentWidget(window.mixitTab());
  window.mixitFolderEdit()->setText(folder + "/MIXIT");
  saved = Save(window, out + "window-mixit.png") && saved;

  // The batch: its report is the picture.
  window.tabs()->setCurrentWidget(window.legacyTab());
  window.legacyFileEdit()->setSelection({folder + "/Tambo.yaq", folder + "/Engorde.yaq"});
  window.legacyFileEdit()->setFileName(folder + "/Tambo.yaq");
  window.outputFileEdit()->setFileName(folder + "/*.QRW");
  window.importButton()->click();

  // Tambo again, its name derived: the window asks before replacing it.
  window.legacyFileEdit()->setSelection({folder + "/Tambo.yaq"});
  window.legacyFileEdit()->setFileName(folder + "/Tambo.yaq");
  window.outputFileEdit()->setFileName(folder + "/Tambo.QRW");
  saved = Save(window, out + "window-legacy.png") && saved;
  next_box = out + "replace-question.png";
  window.importButton()->click();
  return saved ? 0 : 1;
}
