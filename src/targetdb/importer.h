#pragma once
// The import: appends a source model (read by legacy::ReadYaqFile or
// mixit::ReadMixitFolder) to the tables of a freshly created database,
// through the importer's connection.
//
// Codes in the new database are not assigned here: the n-th nutrient,
// ingredient and category appended to a fresh table gets code n from the
// engine, and referring rows are written with those positions.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "legacy/source_model.h"
#include "paradox/paradox.h"
#include "targetdb/db_descriptor.h"
#include "targetdb/import_error.h"
#include "targetdb/import_report.h"

namespace travesa::targetdb {

// The author note and the comment prefix of the import summary.
inline constexpr char kImportAuthor[] = "Halvane Travesa - ";
inline constexpr char kImportCommentPrefix[] = "Importado el ";

// Rows written so far of the rows the import has to write; called between
// the items of the source.
using ImportProgress = std::function<void(std::size_t rows_written, std::size_t rows_to_write)>;

// The rows importing `model` writes at most, per table.
std::vector<TableRowCount> RowsToWrite(const legacy::SourceModel& model);

class Importer {
 public:
  // The connection to the working folder of the new database. The workspace
  // opens it on a folder made by CreateTables and closes it (which flushes
  // the tables the import left open).
  paradox::Database& Connection() { return db_; }

  // Appends the model to the tables, fills Summary() and returns what was
  // written and left out. `today` is today's date as the user writes dates,
  // for the summary's comment. Raises ImportError when the model has no
  // category ("El archivo no contiene categorías") or the tables were not
  // empty, paradox::TableFull before writing anything when a table cannot
  // hold the rows the model needs, and the engine's errors; Summary() is
  // then left as it was.
  ImportReport Import(const legacy::SourceModel& model, const std::string& today,
                      const ImportProgress& progress = {});

  // The summary of the last import: only Autor, Comentario, Precio, MS and
  // Categoria are filled, with codes of the new database.
  const DbDescriptor& Summary() const { return summary_; }

 private:
  // Throws paradox::TableFull naming the first table without room.
  void CheckRoom(const std::vector<TableRowCount>& rows_to_write);

  paradox::Database db_;
  DbDescriptor summary_;
};

// Writes an import summary into the descriptor of the database imported
// into: Precio, MS and Categoria replace its own, the summary's Autor is
// appended to its author, and Comentario replaces its comment, texts cut to
// DbDescriptor::kMaxTextLength.
void ApplyImportSummary(const DbDescriptor& summary, DbDescriptor& info);

}  // namespace travesa::targetdb
