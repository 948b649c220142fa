#pragma once
// The texts of the workspace layer's errors, byte for byte as the user knows
// them; base::WithName fills in their "%s".

namespace travesa::workspace::messages {

inline constexpr char kNoSuchFile[] = "No existe el archivo %s";
inline constexpr char kVersionNotRecognised[] = "El archivo QRW es de una versión no reconocida.";
inline constexpr char kNotAuthorised[] = "No tiene autorización para acceder al archivo QRW.";
// Another job holds a database file this one reads or writes.
inline constexpr char kFileInUse[] = "el archivo está siendo usado por otro proceso";
// The previous backup of a database file cannot make way for the new one;
// "%s" is the backup's name.
inline constexpr char kBackupInUse[] =
    "No se puede reemplazar la copia de seguridad %s: el archivo está siendo usado por otro programa";
inline constexpr char kBackupNotReplaced[] = "No se puede reemplazar la copia de seguridad %s";
// What the archive reader found in a database file that exists; "%s" is its name.
inline constexpr char kEmptyFile[] = "El archivo %s está vacío";
inline constexpr char kNotADatabaseFile[] = "El archivo %s no es un archivo de base de datos";
inline constexpr char kDamagedFile[] =
    "El archivo %s está dañado o cortado: %s";  // then the archive's message
inline constexpr char kHoldsNoFile[] = "El archivo %s no contiene ninguna tabla";
// A working folder that cannot be made; "%s" is the database file's name,
// or the folder's and then the reason.
inline constexpr char kNameTooLong[] =
    "El nombre del archivo %s es demasiado largo para su carpeta de trabajo";
inline constexpr char kNoWorkFolder[] = "No se puede crear la carpeta de trabajo %s: %s";
// A save that kept its backup apart: the database file, its backup, the
// other database file and the backup name the two share by the rule.
inline constexpr char kBackupNamedApart[] =
    "La copia de seguridad de %s se guarda como %s, para no reemplazar la de %s (%s).";
// A descriptor larger than any the system writes, refused before it is read.
inline constexpr char kDescriptorTooLarge[] = "El archivo DB.def de la base de datos es demasiado grande";

}  // namespace travesa::workspace::messages
