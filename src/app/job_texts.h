#pragma once
// The texts the jobs show: captions of the steps, input errors and results.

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
    "La carpeta %s no tiene datos de Mixit: NUTRIENT.DAT no describe ningún nutriente.";

inline constexpr char kImported[] = "Archivo importado correctamente.";
inline constexpr char kAlreadyUpToDate[] = "El archivo ya esta actualizado.";

// Captions of the message boxes.
inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kInformationCaption[] = "Información";
inline constexpr char kConfirmationCaption[] = "Confirmación";

}  // namespace travesa::app
