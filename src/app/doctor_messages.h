#pragma once
// What the database doctor says of a file, in the user's words: each
// finding says what is wrong and what it means for the data. "%s" is a
// position, a name or an engine's message.

namespace travesa::app::messages {

inline constexpr char kDoctorNoArchive[] =
    "El archivo no es una base de datos o su cabecera está destruida: no se puede recuperar nada de él.";
inline constexpr char kDoctorBlockDamaged[] =
    "Hay un bloque dañado en la posición %s del archivo: se pierde lo que guardaba; la reparación rescata el "
    "resto.";
inline constexpr char kDoctorCut[] =
    "El archivo está cortado en la posición %s: falta lo que venía después; la reparación rescata lo "
    "anterior.";
inline constexpr char kDoctorFileLost[] =
    "El archivo \"%s\" de la base de datos está dañado y no se puede recuperar entero.";
inline constexpr char kDoctorLostBytes[] =
    "Los datos de la posición %s no pertenecen a ningún archivo reconocible y se pierden.";
inline constexpr char kDoctorTotalsDiffer[] =
    "La cabecera del archivo no cuenta lo que guarda: los datos están enteros, pero no se puede abrir tal "
    "cual.";
inline constexpr char kDoctorTableDamaged[] =
    "%s La base de datos no se abre así; la reparación recupera los registros de sus bloques enteros.";
inline constexpr char kDoctorTableLostAt[] = "La tabla \"%s\": %s.";
inline constexpr char kDoctorTableUnreadable[] =
    "La tabla \"%s\" no se puede leer en absoluto: se pierden todos sus registros.";
inline constexpr char kDoctorTableNote[] = "%s Sus datos están enteros; la reparación rehace sus índices.";
inline constexpr char kDoctorTableMissing[] =
    "Falta la tabla \"%s\": sin ella la base de datos no se abre; la reparación la crea vacía.";
inline constexpr char kDoctorIndexMissing[] =
    "La tabla \"%s\" no tiene su índice \"%s\": sus datos están enteros, pero Quorel la recorre por él; la "
    "reparación lo crea.";
inline constexpr char kDoctorDescriptorMissing[] =
    "Falta el archivo DB.def: la reparación lo rehace con los valores de una base de datos nueva.";
inline constexpr char kDoctorNoVersion[] =
    "El archivo DB.def no dice la versión de las tablas: no se sabría si hay que actualizarlas; la "
    "reparación "
    "la deduce de las tablas.";
inline constexpr char kDoctorUnknownVersion[] =
    "El archivo DB.def dice una versión de las tablas desconocida (%s): la reparación la deduce de las "
    "tablas.";
inline constexpr char kDoctorSound[] = "La base de datos %s está sana.";

// The window's offer after an update could not read a damaged file: the
// file, then the copy's name.
inline constexpr char kOfferRepairedCopy[] =
    "El archivo %s está dañado. ¿Escribir a su lado una copia reparada, %s, con todo lo que todavía se puede "
    "leer? El archivo dañado no se toca.";
// The name of that copy beside the file: its name, then this.
inline constexpr char kRepairedCopySuffix[] = "-reparado.QRW";

// The repair's report.
inline constexpr char kRepairTableLine[] = "Tabla \"%s\": %s registros conservados, %s perdidos.";
inline constexpr char kRepairIndexesRebuilt[] = "  Índices reconstruidos: %s.";
inline constexpr char kRepairLostAt[] = "  Perdido: %s.";
inline constexpr char kRepairTableLost[] = "Tabla \"%s\": no se pudo leer; se pierde entera.";
inline constexpr char kRepairTableMadeEmpty[] = "Tabla \"%s\": faltaba o no se pudo leer; se crea vacía.";
inline constexpr char kRepairIndexAdded[] = "Tabla \"%s\": índice \"%s\" creado de nuevo.";
inline constexpr char kRepairFilesRecovered[] = "Archivos recuperados: %s.";
inline constexpr char kRepairFileLost[] = "Archivo perdido: %s.";
inline constexpr char kRepairDescriptorRebuilt[] = "DB.def rehecho. %s";
inline constexpr char kRepairOutputExists[] =
    "El archivo %s ya existe: la copia reparada nunca se escribe encima.";
inline constexpr char kRepairWritten[] = "Copia reparada escrita en %s.";
inline constexpr char kRepairNothingLost[] = "No se perdió nada.";
inline constexpr char kRepairSomethingLost[] = "Se perdieron datos: vea arriba qué y dónde.";

// An import that salvaged a legacy file failing part way: the source, the
// bytes read, the record and the reader's message, then the items read.
inline constexpr char kReadingStopped[] =
    "La lectura de %s se detuvo en el byte %s, en el registro \"%s\" (%s). Se importó lo leído antes: %s "
    "nutrientes, %s insumos y %s categorías; lo que seguía en el archivo no se pudo importar.";

}  // namespace travesa::app::messages
