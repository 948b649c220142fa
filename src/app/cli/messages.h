#pragma once
// The texts travesa-cli says of its own commands; a job's texts are the
// driver's (app/messages.h). %s is filled by base::WithName(s).

#include <utility>

namespace travesa::cli::messages {

inline constexpr char kProgramDescription[] =
    "Travesa: lleva los datos de formulación antiguos a bases de datos de Quorel";

// A command line that cannot be taken (usage_errors.cpp); "%s" is an
// argument's name as the help shows it.
inline constexpr char kUsageNoCommand[] = "Falta el comando.";
inline constexpr char kUsageMissing[] = "Falta el argumento %s.";
inline constexpr char kUsageUnexpected[] = "Sobran argumentos: %s";
inline constexpr char kUsageNoValue[] = "Falta el valor de %s.";
inline constexpr char kUsageTooMany[] = "%s lleva un solo valor.";
inline constexpr char kUsageBadValue[] = "El valor de %s no es válido.";
inline constexpr char kUsageExcludes[] = "%s no se puede usar junto con %s.";
inline constexpr char kUsageNeeds[] = "%s necesita %s.";
inline constexpr char kUsageInvalid[] = "La línea de comandos no es válida.";
inline constexpr char kUsageHelp[] = "La ayuda: %s --help";  // the command

// The help's own words (spanish_help.cpp): CLI11's word, then ours, and
// the groups CLI11 puts options and commands in by default.
inline constexpr std::pair<const char*, const char*> kHelpLabels[] = {
    {"Usage", "Uso"},
    {"OPTIONS", "OPCIONES"},
    {"SUBCOMMAND", "COMANDO"},
    {"SUBCOMMANDS", "COMANDOS"},
    {"Positionals", "Argumentos"},
    {"REQUIRED", "OBLIGATORIO"},
    {"TEXT", "TEXTO"},
    {"Excludes", "Excluye"},
    {"Needs", "Necesita"},
    {"Env", "Variable"},
};
inline constexpr std::pair<const char*, const char*> kHelpGroups[] = {
    {"Options", "Opciones"},
    {"Subcommands", "Comandos"},
};
inline constexpr char kHelpFlag[] = "Muestra esta ayuda y termina";
inline constexpr char kVersionFlag[] = "Muestra la versión del programa y termina";
// The type of --on-error's value.
inline constexpr char kAnswerType[] = "RESPUESTA";
inline constexpr char kOnErrorHelp[] = "Respuesta al diálogo de error (por omisión abort)";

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
