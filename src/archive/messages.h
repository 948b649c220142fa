#pragma once
// The texts of the archive layer's errors, byte for byte as the user knows
// them. "%s" stands for a file name.

namespace travesa::archive::messages {

inline constexpr char kFileNameNeeded[] = "\"TDbArchive\" necesita la propiedad \"FileName\"";
inline constexpr char kNeedExtractPath[] = "Es necesario la trayectoria de extracción (property ExtractPath)";
inline constexpr char kBadSignature[] = "Firma Erronea: el archivo \"%s\" no es valido";
inline constexpr char kUnknownVersion[] = "Versión desconocida";
inline constexpr char kCannotCreateFile[] = "Can not create %s";
inline constexpr char kCannotOpenFile[] = "Can not open %s";
inline constexpr char kCannotCreateDir[] = "No puedo crear el directorio";
inline constexpr char kCannotBuildTempFileName[] = "No puedo construir archivo temporal";
inline constexpr char kFileReadError[] = "Error al leer %s";
inline constexpr char kFileWriteError[] = "Error al escribir %s";
inline constexpr char kBadCrc[] = "CRC incorrecto: los datos dentro del archivo estan corrompidos";
inline constexpr char kCouldNotUncompressBlock[] = "No es posible descomprimir el bloque";
inline constexpr char kBadKey[] = "El archivo no podra desencriptarse. Introdujo una clave invalida";
inline constexpr char kCouldNotCompressBlock[] = "No se puede comprimir el bloque";
// A file the 32-bit sizes of the format cannot describe.
inline constexpr char kFileTooLarge[] = "El archivo %s es demasiado grande para guardarse";
// A file another program holds open without letting others write to it.
inline constexpr char kFileInUse[] = "El archivo %s está siendo usado por otro programa";
// A name that Windows-1252 cannot hold, or that would not come back as the same file.
inline constexpr char kNameNotStorable[] = "El nombre del archivo no puede guardarse en el archivo: %s";

// Refusals of archives no sound writer makes; "%s" is an entry's name, or
// the archive's for kHoldsNoFile.
inline constexpr char kHoldsNoFile[] = "El archivo %s no contiene ningún archivo";
inline constexpr char kRepeatedName[] = "El nombre %s se repite dentro del archivo";
inline constexpr char kSizeMismatch[] = "El archivo %s no tiene el tamaño que declara";
inline constexpr char kEntryTooLarge[] =
    "El archivo %s declara un tamaño mayor que el de cualquier archivo de una base de datos";
inline constexpr char kTooManyEntries[] =
    "El archivo contiene más archivos de los que puede tener una base de datos";
// A database file its writer did not finish: its header counts no file,
// yet bytes follow it.
inline constexpr char kUnfinished[] = "El archivo no se terminó de escribir";
// A folder packing refuses before it writes anything; "%s" is the folder.
inline constexpr char kFolderTooManyFiles[] =
    "La carpeta %s tiene más archivos de los que puede tener una base de datos";
inline constexpr char kContentTooLarge[] =
    "El contenido del archivo supera el tamaño máximo de una base de datos; se detuvo antes de %s";

}  // namespace travesa::archive::messages
