#pragma once
// The import: appends a source model (read by legacy::ReadYaqFile or
// mixit::ReadMixitFolder) to the tables of a freshly created database,
// through that database's connection.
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

// What an import returns: what came across and what did not, and the
// summary for the descriptor of the database imported into (only Autor,
// Comentario, Precio, MS and Categoria filled, with codes of the new
// database).
struct ImportResult {
  ImportReport report;
  DbDescriptor summary;
};

// The import module: one serves every import of a run, each into the
// tables it is given.
class Importer {
 public:
  // Appends the model to `tables`, the connection of a database made by
  // CreateTables, and returns what was written and left out with the
  // summary; the rows reach the files when the connection writes its
  // tables. `today` is today's date as the user writes dates, for the
  // summary's comment. Raises ImportError when the model has no category
  // ("El archivo no contiene categorías") or the tables were not empty,
  // paradox::TableFull before writing anything when a table cannot hold the
  // rows the model needs, and the engine's errors.
  ImportResult Import(paradox::Database& tables, const legacy::SourceModel& model, const std::string& today,
                      const ImportProgress& progress = {}) const;
};

// Writes an import summary into the descriptor of the database imported
// into: Precio, MS and Categoria replace its own, the summary's Autor is
// appended to its author, and Comentario replaces its comment, texts cut to
// DbDescriptor::kMaxTextLength.
void ApplyImportSummary(const DbDescriptor& summary, DbDescriptor& info);

}  // namespace travesa::targetdb
