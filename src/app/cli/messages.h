#pragma once
// The texts travesa-cli says of its own commands; a job's texts are the
// driver's (app/messages.h). %s is filled by base::WithName(s).

namespace travesa::cli::messages {

inline constexpr char kNoSuchFolder[] = "No existe la carpeta %s";
inline constexpr char kFileExists[] = "El archivo %s ya existe";
inline constexpr char kNotAllFilesAdded[] = "No se pudieron agregar todos los archivos de %s";
inline constexpr char kFileSound[] = "Archivo correcto: %s";
inline constexpr char kHeaderTotalsDiffer[] =
    "Los totales que declara la cabecera de %s no coinciden con los de sus archivos";
inline constexpr char kNoDatabaseFolder[] = "No se puede usar %s como carpeta de las bases de datos.";
inline constexpr char kCannotOpenSource[] = "No se puede abrir el archivo \"%s\"";
inline constexpr char kCannotSyncFolder[] = "No se pudo guardar en el disco la carpeta %s: %s";
inline constexpr char kFolderNotEmpty[] = "La carpeta no está vacía: %s";
inline constexpr char kTablesCreated[] = "Tablas creadas en %s";
inline constexpr char kTablesUpgraded[] = "Tablas actualizadas en %s";

}  // namespace travesa::cli::messages
