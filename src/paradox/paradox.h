#pragma once
// The Paradox table layer, our stand-in for the database engine's Paradox
// driver, and the one header the layers above it include. It offers:
// - Database: a folder of Paradox tables; creates a table from column and
//   index definitions (writing its .DB, .PX, secondary indexes and .VAL),
//   opens tables by name, and runs transactions over the open ones;
// - Table: an open table held in memory, read in key order, appended to,
//   edited, given new columns and indexes, and written out whole on
//   Flush/Close;
// - TableRows: a table's rows read one at a time from its files, for
//   showing a table of any size in little memory;
// - ExecSQL: the two local-SQL statements schema upgrades send, on a folder
//   or through an open Database;
// - Value, Date and Timestamp: column values as the tables store them, and
//   the calendar (DateFromCivil, Today);
// - Error and its kinds: every failure, its message in the system's words
//   (the texts of messages.h) and naming the table. Nothing here shows
//   anything to the user.
// The other headers of this folder are the layer's own workings.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace travesa::paradox {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A second row with a primary key that already exists.
class KeyViolation : public Error {
 public:
  using Error::Error;
};
// A required column without a value.
class RequiredFieldMissing : public Error {
 public:
  using Error::Error;
};
class TableNotFound : public Error {
 public:
  using Error::Error;
};
// The format's limits (blocks per file, record size) would be exceeded.
class TableFull : public Error {
 public:
  using Error::Error;
};
// A file that is not a Paradox table of ours, or is cut short or inconsistent.
class DamagedFile : public Error {
 public:
  using Error::Error;
};
// A table protected with a password, whose blocks we cannot read.
class PasswordProtected : public Error {
 public:
  using Error::Error;
};

// Declared column types, named as the engine's field types. The types from
// Time on are read from tables the engine made; our own tables never
// declare them. Time and Bytes can be written; the rest keep the values
// they have (see Table::Append).
enum class FieldType {
  AutoInc,
  String,
  Integer,
  Smallint,
  Float,
  Currency,
  Boolean,
  Date,
  DateTime,
  Time,
  Bcd,
  Bytes,
  Memo,
  FormattedMemo,
  Binary,
  Ole,
  Graphic
};

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Integer;
  int size = 0;  // characters for String; bytes for Bytes and the in-record part of a blob; digits after the
                 // point for Bcd
  bool required = false;
};

struct IndexDef {
  std::string name;                 // empty for the primary index
  std::vector<std::string> fields;  // in key order
  bool primary = false;
  bool unique = false;
  bool descending = false;
  bool case_insensitive = false;
};

// Days counted with 1 January 0001 as day 1.
struct Date {
  std::int32_t days = 0;
  friend bool operator==(const Date&, const Date&) = default;
};
// Milliseconds since the start of 1 January 0001 (day 1 begins at 86'400'000).
struct Timestamp {
  double milliseconds = 0;
  friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

Date DateFromCivil(int year, int month, int day);
Date Today();  // the local calendar date

// Milliseconds since midnight.
struct TimeOfDay {
  std::int32_t milliseconds = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
// An exact decimal number as text: "-1234.50", the digits after the point
// as many as the column declares.
struct Decimal {
  std::string text;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};
// The contents of a Bytes column or of a blob (memo, binary, graphic, OLE);
// `text` is set for memos, whose bytes are text in the table's code page.
struct Blob {
  std::string bytes;
  bool text = false;
  friend bool operator==(const Blob&, const Blob&) = default;
};

// A column value. Text is the table's code-page bytes, never converted
// (TextToUtf8 converts it for showing). Integer types (AutoInc, Integer,
// Smallint) hold int64_t; Float and Currency hold double.
using Value = std::variant<std::monostate, std::int64_t, double, bool, std::string, Date, Timestamp,
                           TimeOfDay, Decimal, Blob>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// One row: a value per column, in column order.
using Row = std::vector<Value>;

class Table;

class Database {
 public:
  Database();
  ~Database();  // closes
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the database on an existing folder.
  void Open(const std::filesystem::path& folder, bool read_only = false);
  // Flushes and closes every open table; a closed database ignores it.
  void Close();
  bool Connected() const;
  bool ReadOnly() const;
  const std::filesystem::path& Folder() const;

  // Creates a table from its definitions, replacing an existing table of that
  // name (matched without regard to case) with all its files. The table is
  // written at once and left closed.
  void CreateTable(const std::string& name, const std::vector<FieldDef>& fields,
                   const std::vector<IndexDef>& indexes);

  // Opens a table by name: case-insensitive, with or without extension. An
  // already open table is returned as it is.
  Table& OpenTable(const std::string& name);
  bool TableExists(const std::string& name) const;

  // The open tables, in opening order.
  std::vector<Table*> OpenTables() const;

  // Snapshot of every open table; Rollback returns to it, Commit flushes.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Writes every open table whose contents changed.
  void FlushAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Table {
 public:
  virtual ~Table() = default;

  virtual const std::string& Name() const = 0;  // the file name, as on disk
  virtual const std::vector<FieldDef>& Fields() const = 0;
  virtual const std::vector<IndexDef>& Indexes() const = 0;  // primary first, if any
  // Column position by name (case-insensitive); -1 when absent.
  virtual int FieldIndex(const std::string& name) const = 0;
  // The code page its text is stored in (1252 for the tables we create).
  virtual int CodePage() const = 0;
  // What opening it found amiss in its files and set aside (a stale index,
  // records the header does not count, ...), one sentence each, in Spanish.
  virtual const std::vector<std::string>& Notes() const = 0;

  virtual std::size_t RecordCount() const = 0;
  // Row i in primary-key order (posting order for a table without a key).
  virtual Row Record(std::size_t i) const = 0;

  // Posts a new row: an AutoInc column is filled by the table, required
  // columns are checked, the primary key must be new. Columns of the types
  // we only keep (Bcd and the blobs) must be empty in a new row and
  // unchanged in an edited one.
  virtual void Append(const Row& row) = 0;
  // The same, returning the row as stored (with its AutoInc value).
  virtual Row AppendAndRead(const Row& row) = 0;
  // Replaces row i (key order) after the same checks as Append.
  virtual void Post(std::size_t i, Row row) = 0;
  // Makes room for `rows` more rows at once: a caller that knows how many
  // it will append spares the table growing step by step past them.
  virtual void Reserve(std::size_t rows) = 0;

  // Schema changes: columns at the end (empty in existing rows), a secondary
  // index over existing columns. An existing column or index of that name is
  // an Error.
  virtual void AddFields(const std::vector<FieldDef>& fields) = 0;
  virtual void AddIndex(const IndexDef& index) = 0;

  // Writes the table's files if its contents changed.
  virtual void Flush() = 0;
  // Flushes and releases the table; its Database forgets it.
  virtual void Close() = 0;
};

// The most records `table` can hold, over its data file, its primary index
// and each secondary index; 0 when its records or keys fit no block at all.
// The files have a fixed number of blocks, so a table is full long before
// memory is: a writer that knows how many rows it will add can refuse them
// at once, instead of failing when the files are built.
std::size_t RecordCapacity(const Table& table);
// Whether `table` can hold `rows` records more: the same rule, asked of one
// count, so that a writer that checks before it appends pays for shaping
// the trees of the rows it has, not of the largest table it could have.
bool HasRoomFor(const Table& table, std::size_t rows);

// A table's rows read from its .DB one block at a time, in the order of its
// block chain (the key order of a keyed table, as the engine and our tables
// keep it), each blob value read from the .MB when its row is: what holding
// the table takes in memory in proportion to its size, this takes in
// proportion to one block and one value. It reads what opening the table
// reads to describe it (columns with their required flags, indexes, notes),
// of the index files their headers alone, and checks the block chain before
// the first row; it does not check the .PX or look for repeated keys, which
// only posting rows needs.
class TableRows {
 public:
  // The table `name` of `database`'s folder, found as OpenTable finds it;
  // throws TableNotFound, or what opening it throws for its files.
  TableRows(const Database& database, const std::string& name);
  ~TableRows();
  TableRows(const TableRows&) = delete;
  TableRows& operator=(const TableRows&) = delete;

  const std::string& Name() const;  // the file name, as on disk
  const std::vector<FieldDef>& Fields() const;
  const std::vector<IndexDef>& Indexes() const;  // primary first, if any
  int CodePage() const;
  const std::vector<std::string>& Notes() const;
  std::size_t RecordCount() const;

  // The next row into `row`; false after the last. Throws DamagedFile for
  // a block or blob its files cannot give.
  bool Next(Row& row);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What a statement changed: the table (its file name) and the columns or
// the index it added.
struct SqlChange {
  std::string table;
  std::vector<std::string> added_columns;
  std::string added_index;
};

// Runs one local-SQL statement against the tables of a folder. Understands
//   ALTER TABLE <t> ADD <col> <type> [, ADD <col> <type>]...
//   CREATE INDEX <name> ON <t> (<col> [, <col>]...)
// with types MONEY, TIMESTAMP, FLOAT, INTEGER, SMALLINT, DATE, BOOLEAN,
// CHAR(n). Anything else is an Error ("unsupported statement").
SqlChange ExecSQL(const std::filesystem::path& folder, const std::string& statement);
// The same through an open database's connection: the changed table stays
// open in it and is written with its other tables.
SqlChange ExecSQL(Database& database, const std::string& statement);

// What a table holds besides its rows: its columns and indexes (primary
// first, if any).
struct TableShape {
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;
};

// Reads the table `name` (as OpenTable finds it) in the folder of
// `database` whole, as opening it does: every file of its family, each value
// kept outside its records, no primary key twice. Nothing is kept open and
// nothing that posting rows needs is built. Throws what opening it throws.
TableShape CheckTable(const Database& database, const std::string& name);

// Text of a table in code page `code_page` (437, 850, 865, 866 or 1252; any
// other is read as 1252) as UTF-8.
std::string TextToUtf8(const std::string& text, int code_page);

}  // namespace travesa::paradox
