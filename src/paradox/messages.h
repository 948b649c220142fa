/*
 * Supplies the Spanish wording of the errors and notes that opening, changing, writing and
 * repairing tables can raise. The throwing code picks a pattern, fills it through base::WithName
 * or base::WithNames, and wraps the result in an exception type such as Error, TableFull,
 * KeyViolation or DamagedFile, so the type is chosen at the throw and not here. Some texts are
 * whole sentences and others are only reasons that go into the last slot of a whole one, as
 * kNoMoreBlocks goes into kTableFull. Slots are filled by position, so changing their order or
 * number in a pattern means changing the callers too.
 */
#pragma once
// The texts of the paradox layer's errors, byte for byte as the user knows
// them: one pattern per failure, "%s" standing for a table's, column's or
// file's name, a number, or a second text of this catalogue that says why;
// base::WithNames fills them in, in order.

namespace travesa::paradox::messages {

// The database: its folder, its tables and its transactions.
inline constexpr char kNotConnected[] = "La base de datos no está abierta.";
// MemoryTable::CheckWritable raises this before an append, an edit, a new column or a new index
// touches anything. Flush does not: on a read-only table it returns quietly.
inline constexpr char kTableReadOnly[] = "La tabla \"%s\" está abierta solo para lectura.";
// Reading such a table still works, because DecodeRecord gives a null for each value that lived in
// the lost file. Writing is refused, since those nulls would replace the references. The second
// slot is the table's stem plus ".MB".
inline constexpr char kBlobFileMissingCannotWrite[] =
    "La tabla \"%s\" no se puede modificar: falta su archivo de blobs \"%s\" y se perderían sus valores.";
inline constexpr char kNoDatabaseFolder[] = "No existe la carpeta de la base de datos: %s";
inline constexpr char kTableWithoutColumns[] = "La tabla \"%s\" no tiene columnas.";
inline constexpr char kTableNotFound[] = "No se encuentra la tabla \"%s\" en la carpeta %s.";
inline constexpr char kTransactionRunning[] = "Ya hay una transacción en curso.";
inline constexpr char kNoTransaction[] = "No hay una transacción en curso.";

// Names and definitions of tables, columns and indexes.
inline constexpr char kBadTableName[] = "Nombre de tabla no válido: \"%s\".";
// The table comes first here and the column second, while kBadColumnSize and kColumnNeedsValue
// take the column first. Both are plain strings, so a swapped pair compiles and misleads the user.
inline constexpr char kBadColumnName[] = "Nombre de columna no válido en la tabla \"%s\": \"%s\".";
inline constexpr char kRepeatedColumn[] = "La tabla \"%s\" ya tiene una columna \"%s\".";
inline constexpr char kIndexWithoutColumns[] = "Un índice de la tabla \"%s\" no tiene columnas.";
inline constexpr char kIndexNamesNoColumn[] =
    "El índice de la tabla \"%s\" nombra una columna que no existe: \"%s\".";
// For columns A, B, C a key on A or on A, B passes, but one on B or on B, A does not.
// MemoryTable::KeyOf depends on this: it takes the key as the first KeySize() bytes of the record.
inline constexpr char kPrimaryKeyNotFirst[] =
    "La clave primaria de la tabla \"%s\" debe cubrir las primeras columnas en orden.";
inline constexpr char kSecondPrimaryKey[] = "La tabla \"%s\" ya tiene una clave primaria.";
inline constexpr char kRepeatedIndex[] = "La tabla \"%s\" ya tiene un índice \"%s\".";
inline constexpr char kUnnamedSecondaryIndex[] = "Un índice secundario de la tabla \"%s\" no tiene nombre.";
inline constexpr char kBadColumnSize[] =
    "La columna \"%s\" de la tabla \"%s\" tiene un tamaño no válido (%s).";
inline constexpr char kUnknownColumnType[] = "Tipo de columna desconocido en la tabla \"%s\".";
inline constexpr char kUnsupportedColumnType[] =
    "La columna \"%s\" de la tabla \"%s\" es de un tipo que no se admite (código %s).";
inline constexpr char kNoSuchColumn[] = "La tabla \"%s\" no tiene la columna \"%s\".";
// The English words in brackets are the ones local_sql.h promises for the Error of ParseSql, so
// they must survive any rewording.
inline constexpr char kUnsupportedStatement[] = "Sentencia SQL no admitida (unsupported statement): %s";
// AddIndex tests for this before it calls CheckIndex, so on a table without a key it is reported
// even when the index is wrong in other ways.
inline constexpr char kIndexNeedsPrimaryKey[] =
    "La tabla \"%s\" no tiene clave primaria, y el índice \"%s\" la necesita.";
inline constexpr char kSecondaryIndexWithoutColumns[] =
    "El índice \"%s\" de la tabla \"%s\" no tiene columnas.";
inline constexpr char kSecondaryIndexNamesNoColumn[] =
    "El índice \"%s\" de la tabla \"%s\" nombra la columna inexistente \"%s\".";

// Rows appended to or edited in a table.
inline constexpr char kNoSuchRow[] = "La tabla \"%s\" no tiene la fila %s.";
// Covers two cases: the sort order cannot be computed at all (CheckKeyOrderable), or it is known
// in part and leaves the new key undecided against another row's (CheckKeyDecided). An edit that
// leaves the key bytes as they were meets neither check and is allowed.
inline constexpr char kSortOrderCannotChangeRows[] =
    "La tabla \"%s\" usa el orden de clasificación \"%s\", que no se admite: no se pueden agregar filas ni "
    "cambiar su clave.";
inline constexpr char kSortOrderCannotOrderIndex[] =
    "La tabla \"%s\" usa el orden de clasificación \"%s\", que no se admite: no se puede ordenar el índice "
    "sobre \"%s\".";
// The row's count goes before the table's: three values for five columns read "tiene 3 valores y
// la tabla tiene 5 columnas".
inline constexpr char kRowSizeMismatch[] =
    "La fila para la tabla \"%s\" tiene %s valores y la tabla tiene %s columnas.";
// A new row must leave the column null and gets the counter plus one, so 8 when the counter is 7.
// A later edit of that row may pass null or 8, and both keep 8; another value raises this.
inline constexpr char kColumnNumberedByTable[] = "La columna \"%s\" de la tabla \"%s\" la numera la tabla.";
// Stricter than the numbered column: an edit must repeat the stored value, and null is accepted
// only where the stored value is null. A new row must pass null.
inline constexpr char kColumnKeepsItsValues[] =
    "La columna \"%s\" de la tabla \"%s\" conserva sus valores: no se escribe.";
// Thrown as RequiredFieldMissing. EncodeRow deals with numbered columns and those kept as stored
// before it reaches this test, so a required column of those kinds never raises it.
inline constexpr char kColumnNeedsValue[] = "La columna \"%s\" de la tabla \"%s\" requiere un valor.";
// Appending and editing both raise this after undoing their work: the append drops the record it
// had built, and the edit puts back the old bytes and the old key.
inline constexpr char kKeyViolation[] =
    "Violación de clave en la tabla \"%s\": ya existe una fila con esa clave primaria.";
// AddFields works on a copy of the state, so columns accepted before this one in the same call are
// not added either.
inline constexpr char kCannotAddAutoIncColumn[] =
    "No se puede agregar la columna autoincremental \"%s\" a la tabla \"%s\".";
inline constexpr char kCannotAddPrimaryKey[] = "No se puede agregar una clave primaria a la tabla \"%s\".";
// A value a column cannot hold: the column, the table, then why: one of the texts below.
inline constexpr char kBadValue[] = "El valor de la columna \"%s\" de la tabla \"%s\" no es válido: %s.";
// Starts in lower case and has no full stop, because it follows the colon of kBadValue, which
// brings the stop.
inline constexpr char kValueOutOfRange[] = "fuera del rango de la columna";
inline constexpr char kValueNotFinite[] = "número no finito";
inline constexpr char kValueTooLongText[] = "texto de más de %s caracteres";
inline constexpr char kValueTextWithNul[] = "texto con un carácter nulo";
inline constexpr char kValueTimeOutsideDay[] = "hora fuera del día";
inline constexpr char kValueTooManyBytes[] = "más de %s bytes";
inline constexpr char kValueDateTimeNotFinite[] = "fecha y hora no finita";
inline constexpr char kValueNotWritten[] = "la columna es de un tipo que no se escribe";
// "%s" being what the column holds: one of the texts below.
inline constexpr char kValueOfAnotherKind[] = "se esperaba %s";
// Nested twice, first in kValueOfAnotherKind and then in kBadValue, giving "... no es válido: se
// esperaba un número." The article belongs to the text, since the pattern has none.
inline constexpr char kKindNumber[] = "un número";
inline constexpr char kKindText[] = "un texto";
inline constexpr char kKindInteger[] = "un entero";
inline constexpr char kKindTime[] = "una hora";
inline constexpr char kKindBytes[] = "bytes";
inline constexpr char kKindDate[] = "una fecha";
inline constexpr char kKindDateTime[] = "una fecha y hora";
inline constexpr char kKindLogical[] = "un valor lógico";

// A table that can take no more.
// The table, then why: one of the texts below.
inline constexpr char kTableFull[] = "La tabla \"%s\" está llena: %s.";
// The limit is the records that fit in a block times kMaxBlocks, so at 10 to a block the table
// takes 10 * kMaxBlocks rows. It is tested before the storage grows.
inline constexpr char kNoMoreBlocks[] = "no caben más bloques en el archivo";
// The last number handed out is 2147483647: a counter at 2147483646 still serves one row, and the
// next append is refused. A refused row uses up no number, as the counter moves only after
// success.
inline constexpr char kAutoIncrementExhausted[] = "se agotó el autoincremento";
// AddFields compares the widened record with the block size less its header, even when the table
// has no rows.
inline constexpr char kRecordsWouldNotFitABlock[] = "sus registros no cabrían en un bloque";
inline constexpr char kRecordDoesNotFitABlock[] = "un registro de %s bytes no cabe en un bloque";
inline constexpr char kTooManyBlocks[] = "supera los %s bloques de un archivo";
inline constexpr char kTooManyRecords[] = "demasiados registros";
inline constexpr char kFieldsDoNotFitHeader[] = "la descripción de las columnas no cabe en la cabecera";
inline constexpr char kKeyTooLong[] = "la clave de %s bytes es demasiado larga";
inline constexpr char kPrimaryIndexCannotCount[] = "el índice primario no puede contar tantos registros";
inline constexpr char kPrimaryIndexTooManyBlocks[] = "el índice primario supera los bloques de un archivo";
inline constexpr char kKeyTooManyColumns[] = "la clave tiene demasiadas columnas";
// A whole message with its own table slot, unlike the reasons for kTableFull just above it.
inline constexpr char kLevelNotWritten[] =
    "La tabla \"%s\" es de un nivel que no se escribe (versión de archivo %s).";

// Table files read from disk that are not what they say.
// The table, then what is wrong: one of the texts below.
inline constexpr char kDamagedTableFile[] = "El archivo de la tabla \"%s\" está dañado: %s.";
inline constexpr char kHeaderCut[] = "la cabecera está cortada";
inline constexpr char kHeaderNameUnterminated[] = "un nombre de la cabecera no termina";
inline constexpr char kUnknownFileType[] = "tipo de archivo desconocido";
inline constexpr char kUnknownBlockSize[] = "tamaño de bloque desconocido";
inline constexpr char kUnknownFileVersion[] = "versión de archivo desconocida";
inline constexpr char kZeroRecordSize[] = "registros de tamaño cero";
inline constexpr char kRecordsLargerThanBlock[] = "registros mayores que un bloque";
inline constexpr char kImpossibleHeaderSize[] = "tamaño de cabecera imposible";
inline constexpr char kNoColumns[] = "no tiene columnas";
inline constexpr char kImpossibleColumn[] = "la columna %s tiene un tipo o tamaño imposible";
inline constexpr char kRecordSizeMismatch[] = "el tamaño de registro no coincide con sus columnas";
inline constexpr char kBrokenBlockChain[] = "la cadena de bloques es incoherente (bloque %s)";
inline constexpr char kBlockCut[] = "el bloque %s está cortado";
inline constexpr char kImpossibleBlockSize[] = "el bloque %s declara un tamaño imposible";
inline constexpr char kMoreRecordsThanDeclared[] = "contiene más registros de los que declara";
// The declared count comes first and the count found second.
inline constexpr char kRecordCountMismatch[] = "declara %s registros y contiene %s";
inline constexpr char kFileTooShort[] = "es demasiado corto";
inline constexpr char kNotAnIndex[] = "no es un índice";
inline constexpr char kIndexWithoutLevels[] = "el índice tiene entradas pero ningún nivel";
inline constexpr char kIndexPointsNowhere[] = "el índice apunta a un bloque que no existe";
inline constexpr char kIndexPointsTwice[] = "el índice apunta dos veces al mismo bloque";
inline constexpr char kIndexEntriesOutsideTree[] = "el índice tiene entradas fuera del árbol";
inline constexpr char kPasswordProtected[] = "La tabla \"%s\" está protegida con contraseña.";
inline constexpr char kNotATable[] = "El archivo \"%s\" no es una tabla.";
inline constexpr char kImpossibleKey[] = "El archivo de la tabla \"%s\" declara una clave imposible.";
// Thrown as DamagedFile, not KeyViolation, because the repeated key comes from the file. It can
// also appear at Flush: the key set starts with only the counted records, so a record past the
// count may clash with a row appended since opening.
inline constexpr char kRepeatedPrimaryKey[] = "La tabla \"%s\" tiene dos filas con la misma clave primaria.";
inline constexpr char kPrimaryIndexMismatch[] = "El índice primario \"%s\" no corresponde a su tabla.";
inline constexpr char kPrimaryIndexCountMismatch[] =
    "El índice primario \"%s\" cuenta %s registros y la tabla tiene %s.";
// Notes on what a table's files hold that reading sets aside.
inline constexpr char kBlobFileMissing[] =
    "Falta el archivo de blobs \"%s\" de la tabla \"%s\": los valores que guardaba se muestran como "
    "ausentes.";
// With 10 declared and 12 stored, RecordCount gives 10 until a Flush with changes pending adopts
// the other two as rows. A table that is only read never adopts them.
inline constexpr char kUnlistedRecords[] =
    "La tabla \"%s\" declara %s registros y sus bloques guardan %s: se leen los declarados, y al escribirla "
    "se conservan todos.";
inline constexpr char kStaleIndexRebuilt[] =
    "El índice \"%s\" (%s) de la tabla \"%s\" no corresponde a la tabla: no se usa al leerla y se "
    "reconstruye a partir de los datos al escribirla.";
inline constexpr char kStaleIndexDropped[] =
    "El índice %s de la tabla \"%s\" no corresponde a la tabla y no se puede reconstruir: no se usa al "
    "leerla y se borra al escribirla.";
// The table, then what is wrong: one of the texts below.
inline constexpr char kDamagedBlobFile[] = "El archivo de blobs de la tabla \"%s\" está dañado: %s.";
inline constexpr char kBlobOutsideFile[] = "un valor apunta fuera del archivo";
inline constexpr char kBlobWithoutBlock[] = "un valor no tiene bloque";
inline constexpr char kBlobBlockNamedShared[] = "un bloque de un valor se nombra como compartido";
inline constexpr char kBlobSizeMismatch[] = "un valor no tiene el tamaño que declara";
inline constexpr char kBlobInNoDataBlock[] = "un valor apunta a un bloque que no es de datos";
// The table, then what is wrong: one of the texts below.
inline constexpr char kDamagedValidityFile[] = "El archivo de validez de la tabla \"%s\" %s.";
// Begins with a verb because it completes the sentence of kDamagedValidityFile, which has no "está
// dañado:" before the slot.
inline constexpr char kValidityIncomplete[] = "está incompleto";
inline constexpr char kValidityFieldsIncoherent[] = "tiene una descripción de campos incoherente";
inline constexpr char kValidityNamesNoField[] = "nombra un campo que la tabla no tiene";
inline constexpr char kValidityUnknownCheck[] = "contiene un control de un tipo desconocido";
inline constexpr char kValidityMismatch[] =
    "El archivo de validez de la tabla \"%s\" no corresponde a sus campos.";

// Reading and writing the files of a table family.
inline constexpr char kCannotCreateFile[] = "No se pudo crear \"%s\": %s.";
inline constexpr char kCannotWriteFile[] = "No se pudo escribir \"%s\": %s.";
// Ends at the slot without a full stop, as does the next pattern, whereas kCannotWriteFile and
// kCannotReplaceFile add one after the reason.
inline constexpr char kCannotOpenTableFile[] = "No se pudo abrir el archivo de la tabla \"%s\": %s";
inline constexpr char kCannotReadTableFile[] = "No se pudo leer el archivo de la tabla \"%s\": %s";
inline constexpr char kCannotReadFamilyFile[] = "No se pudo leer el archivo \"%s\" de la tabla \"%s\".";
inline constexpr char kCannotReplaceFile[] = "No se pudo reemplazar \"%s\": %s.";
inline constexpr char kCannotRemoveFile[] = "No se pudo borrar \"%s\": %s.";

// What a repair finds in a table family; "%s" is a block or record number,
// or a file name.
inline constexpr char kRepairBlockDamaged[] = "el bloque %s está dañado: se pierden sus registros";
inline constexpr char kRepairBlockCut[] =
    "el bloque %s está cortado: se pierden los registros que no llegan enteros";
// The record number goes before the block number, and both are needed to find the record.
inline constexpr char kRepairRecordRejected[] =
    "el registro %s del bloque %s no pasa las comprobaciones de sus campos";
inline constexpr char kRepairRepeatedKey[] = "el registro %s del bloque %s repite una clave primaria";
inline constexpr char kSecondaryIndexMissing[] =
    "Falta el índice secundario \"%s\" de la tabla \"%s\": se reconstruye a partir de los datos.";
inline constexpr char kSecondaryIndexDisagrees[] =
    "El índice secundario \"%s\" de la tabla \"%s\" no coincide con sus datos: se reconstruye a partir de "
    "ellos.";
// The index file comes first and the table second, the same order as in the secondary index texts
// above.
inline constexpr char kPrimaryIndexMissing[] =
    "Falta el índice primario \"%s\" de la tabla \"%s\": se reconstruye a partir de los datos.";

}  // namespace travesa::paradox::messages
