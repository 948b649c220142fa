// Draws the README's picture of the import report: imports a batch of two
// small legacy files, of which one names nutrients and ingredients it does
// not hold, through the window, and saves the report dialog it shows.
//
//   report_picture WORK_FOLDER OUT.png      (on an X screen, e.g. Xvfb)

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/gui/import_report_dialog.h"
#include "app/gui/main_window.h"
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

}  // namespace

int main(int argc, char** argv) {
  using namespace travesa;
  if (argc != 3) {
    std::cerr << "uso: report_picture CARPETA SALIDA.png\n";
    return 2;
  }
  const fs::path work = argv[1];
  const QString out = QString::fromLocal8Bit(argv[2]);
  fs::create_directories(work / "datos");
  WriteSource(work / "datos" / "Tambo.yaq", false);
  WriteSource(work / "datos" / "Engorde.yaq", true);

  QApplication application(argc, argv);
  gui::InstallQtSpanishTexts(application);
  targetdb::Importer importer;
  gui::MainWindow window(importer, work / "programa", {});
  // The result box is not part of the picture; a failure is told.
  window.setMessagePresenter(
      [](app::MessageKind kind, const std::string&, const std::string& text, app::MessageButtons) {
        if (kind == app::MessageKind::Error) std::cerr << text << '\n';
        return app::DialogResult::Ok;
      });
  bool saved = false;
  window.setReportPresenter([&](const std::vector<gui::ImportedDatabase>& imported) {
    gui::ImportReportDialog dialog(imported, &window);
    dialog.show();
    QApplication::processEvents();
    saved = dialog.grab().save(out);
  });
  window.show();
  window.tabs()->setCurrentWidget(window.legacyTab());
  const QString folder = QString::fromStdString((work / "datos").string());
  window.legacyFileEdit()->setSelection({folder + "/Tambo.yaq", folder + "/Engorde.yaq"});
  window.legacyFileEdit()->setFileName(folder + "/Tambo.yaq");
  window.outputFileEdit()->setFileName(folder + "/*.QRW");
  window.importButton()->click();
  if (!saved) {
    std::cerr << "no se pudo guardar " << out.toStdString() << '\n';
    return 1;
  }
  std::cout << out.toStdString() << '\n';
  return 0;
}
