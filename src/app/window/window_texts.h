#pragma once
// The texts of the main window, as the user sees them, whichever toolkit
// draws it.

#include <string_view>

namespace travesa::app {

// What `travesa --help` prints.
inline constexpr char kWindowUsage[] =
    "Uso: travesa [ARCHIVO.yaq]\n"
    "  Abre la ventana de Travesa. Un archivo .YAQ nombrado llena la ficha\n"
    "  \"Importar de Quorel v2.0\".\n"
    "  --help     muestra esta ayuda\n"
    "  --version  muestra la versión\n";
// Said instead of opening the window where there is no desktop to show it.
inline constexpr char kNeedsDesktop[] =
    "Travesa necesita una sesión gráfica (un escritorio) para abrir su ventana. "
    "Para convertir archivos sin ventana use travesa-cli.";
// The window's first argument asks for the usage instead of naming a file.
inline bool AsksForHelp(std::string_view first_argument) {
  return first_argument == "--help" || first_argument == "-h";
}

inline constexpr char kInstructions[] =
    "Para importar bases de datos de Quorel 2.0 o Mixit 2+ siga las instrucciones:";
inline constexpr char kStepOne[] = "1.-";
inline constexpr char kChooseTabPrompt[] =
    "Seleccione la ficha según el tipo de base de datos que desea importar:";
inline constexpr char kLegacyTabTitle[] = "Importar de Quorel v2.0";
inline constexpr char kLegacyFilePrompt[] =
    "Introduzca el nombre del archivo .&YAQ que desea importar o presione la tecla F2 para ver una lista";
inline constexpr char kMixitTabTitle[] = "Importar de Mixit 2.0+";
inline constexpr char kMixitFolderPrompt[] =
    "Introduzca el nombre de la carpeta en donde se encuentran los archivos de &MIXIT a importar o "
    "presione la tecla F2 para ver una lista";
inline constexpr char kMixitDialogText[] = "Señale la ubicación del directorio MIXIT";
inline constexpr char kUpdateTabTitle[] = "Actualizar ";  // the first show appends ".QRW"
// Alt+A shows the update tab, as Alt+Y and Alt+M show theirs.
inline constexpr char kUpdateTabAccelerator = 'A';
inline constexpr char kUpdateFilePrompt[] =
    "Introduzca el nombre del archivo que desea actualizar o presione la tecla F2 para ver una lista";
inline constexpr char kStepTwo[] = "2.-";
inline constexpr char kOutputNamePrompt[] =
    "Ponga el nombre que desea para la nueva base de datos que se creará o presione el icono de la "
    "derecha para ver lista";
inline constexpr char kOutputLabel[] = "&Ubicación de la base de datos a crear:";
inline constexpr char kOutputLabelBatch[] = "Ubicación de los archivos *";  // + extension + " a crear"
inline constexpr char kOutputLabelBatchEnd[] = " a crear";
inline constexpr char kStepThree[] = "3.-";
inline constexpr char kImportPrompt[] = "Presione el botón &Importar para proceder ";
inline constexpr char kImportButton[] = "&Importar";
inline constexpr char kCloseButton[] = "&Cerrar";
inline constexpr char kListHint[] = "Ver lista";

// The list dialogs' filters and titles.
inline constexpr char kLegacyFileFilter[] = "Archivo Yaq (*.yaq)|*.yaq|Todos los Archivos (*.*)|*.*";
inline constexpr char kDatabaseFileFilter[] =
    "Archivos Quorel (*.qrw)|*.qrw|Archivos Vardel (*.qrv)|*.qrv|Todos los Archivos (*.*)|*.*";
inline constexpr char kLegacyDialogTitle[] = "Indicar archivo yaq";
inline constexpr char kUpdateDialogTitle[] = "Indicar ubicación del archivo qrw";
inline constexpr char kOutputDialogTitle[] = "Indicar ubicación del archivo";

// The report after an import that left items out.
inline constexpr char kReportCaption[] = "Resumen de la importación";
inline constexpr char kReportDetailsLabel[] = "&Detalles:";
inline constexpr char kReportSaveButton[] = "&Guardar...";
inline constexpr char kReportCopyButton[] = "C&opiar";
inline constexpr char kReportSaveTitle[] = "Guardar el resumen de la importación";
inline constexpr char kReportSaveFilter[] = "Archivos de texto (*.txt)|*.txt|Todos los Archivos (*.*)|*.*";
inline constexpr char kReportFileName[] = "Resumen de la importación.txt";
// "%s": the file the report could not be written to.
inline constexpr char kReportNotSaved[] = "No se puede escribir el resumen en %s.";
// The same with the system's cause ("permiso denegado"), where the window has it.
inline constexpr char kReportNotSavedBecause[] = "No se puede escribir el resumen en %s: %s.";

}  // namespace travesa::app
