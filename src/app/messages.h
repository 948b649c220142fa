#pragma once
// The texts of the app layer, byte for byte as the user knows them: what the
// jobs show (captions of the steps, input errors, refusals and results), the
// question about a failed file and the captions of the message boxes. The
// window's own texts are in window_texts.h; base::WithName fills in "%s".

namespace travesa::app {

// "Travesa para Quorel v1." + 761 as four upper-case hexadecimal digits.
inline constexpr char kVersionCaption[] = "Travesa para Quorel v1.02F9";

inline constexpr char kCaptionCreating[] = "Creando nuevo archivo ";  // + extension + "..."
inline constexpr char kCaptionImporting[] = "Importando datos...";
inline constexpr char kCaptionSaving[] = "Guardando datos importados...";
inline constexpr char kCaptionChecking[] = "Verificando versión...";
inline constexpr char kCaptionUpdating[] = "Actualizando datos...";

inline constexpr char kNeedYaqFile[] = "Se necesita un archivo .YAQ";
inline constexpr char kNeedMixitFolder[] = "Se necesita un directorio Mixit.";
inline constexpr char kNeedDbFile[] = "Se necesita un archivo ";  // + extension
inline constexpr char kNoMixitData[] =
    "La carpeta %s no tiene datos de Mixit: no se leyó ningún nutriente ni ningún insumo.";

// A source's failure: the source's name, then the failure.
inline constexpr char kInSource[] = "%s: %s";
// The end of a batch stopped by a failure: the source it stopped at, the
// databases written (or kBatchNone) and the sources not imported.
inline constexpr char kBatchStopped[] = "La importación se detuvo en el primer error (%s).";
inline constexpr char kBatchImported[] = "Importados: %s";
inline constexpr char kBatchNotImported[] = "No importados: %s";
inline constexpr char kBatchNone[] = "ninguno";

// The refusals of a job's outputs; "%s" is the output's name.
inline constexpr char kOutputIsFolder[] = "No se puede escribir la base de datos en %s: es una carpeta.";
inline constexpr char kOutputIsSource[] =
    "No se puede escribir la base de datos en %s: es el mismo archivo que se lee.";
inline constexpr char kOutputIsNoDatabase[] =
    "No se puede escribir la base de datos en %s: el archivo existe y no es un archivo de base de datos.";
inline constexpr char kOutputInUse[] =
    "No se puede escribir la base de datos en %s: el archivo está siendo usado por otro programa.";
inline constexpr char kOutputNameNotValid[] =
    "No se puede escribir la base de datos en %s: el nombre no es válido para un archivo.";

// Asked before a job replaces a database file the user did not name for it.
inline constexpr char kAskReplace[] = "El archivo %s ya existe. ¿Desea reemplazarlo?";

inline constexpr char kImported[] = "Archivo importado correctamente.";
inline constexpr char kAlreadyUpToDate[] = "El archivo ya esta actualizado.";

// The question about a file the archive failed on, as the dialog has always
// shown it.
inline constexpr char kFailedFileErrorLabel[] = "Error :";
inline constexpr char kFailedFileLabel[] = "Archivo :";
inline constexpr char kFailedFileQuestion[] = "¿ Desea continuar ?";
inline constexpr char kFailedFileYes[] = "&Si";
inline constexpr char kFailedFileYesToAll[] = "Si a &Todo";
inline constexpr char kFailedFileNo[] = "&No";

// Entries of a database file not unpacked, their names leading outside the
// folder: how many, then their stored names.
inline constexpr char kLeftOutEntries[] =
    "Archivos de la base de datos que no se desempacaron porque su nombre lleva fuera de la carpeta (%s): %s";

// A database file shown table by table: a table it lacks ("%s").
inline constexpr char kNoSuchTable[] = "No existe la tabla %s";

// Captions of the message boxes.
inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kInformationCaption[] = "Información";
inline constexpr char kWarningCaption[] = "Advertencia";
inline constexpr char kConfirmationCaption[] = "Confirmación";

}  // namespace travesa::app
