#pragma once
// What an import did: the rows written per table, and every source item that
// did not come across as it stood, with the reason and the source codes, so
// that the user learns what is missing from the new database.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace travesa::targetdb {

enum class ImportIssue {
  // Left out of the new database:
  MixIngredientUnknown,        // a mix value whose ingredient code has no ingredient
  NutrientRestrictionUnknown,  // a nutrient restriction whose code has no nutrient
  IngredientReferenceUnknown,  // a category's reference to a missing ingredient
  NutrientReferenceUnknown,    // a category's reference to a missing nutrient
  DuplicateKey,                // a row whose key the table already held
  // Written, but pointing at no row (code 0):
  IngredientRestrictionUnknown,  // an ingredient restriction with an unknown code
  ValueNutrientUnknown,          // an ingredient's value for an unknown nutrient
};

struct ImportReportItem {
  ImportIssue issue;
  std::string table;              // the table the row was meant for, e.g. "MMI.db"
  std::string category;           // the category's name (Windows-1252), empty outside categories
  std::string owner;              // the mix, list or ingredient that holds the item (Windows-1252)
  std::uint16_t source_code = 0;  // the item's code in the source
};

struct TableRowCount {
  std::string table;
  std::size_t rows = 0;
};

struct ImportReport {
  std::vector<TableRowCount> rows_written;  // in the order the tables were first written
  std::vector<ImportReportItem> items;      // in source order
  // The source described no nutrient, so its ingredients came without values.
  bool no_nutrients = false;
  // Where the reading of a salvaged source stopped and what could not be
  // imported, one Spanish sentence (UTF-8); empty for a source read whole.
  std::string reading_stopped;

  std::size_t RowsWritten(const std::string& table) const;  // 0 for a table not written
  std::size_t LeftOutCount() const;
  // Whether the user has more to learn than the rows written.
  bool HasFindings() const { return no_nutrients || !items.empty() || !reading_stopped.empty(); }
};

// The report as Spanish lines in UTF-8, for the command line and the window:
// counts grouped ("460.804"), each table named with what it holds, and a
// line the source repeats given once with its count.
std::vector<std::string> DescribeImportReport(const ImportReport& report);

// "Val.DB (valores de nutrientes)"; a table the import does not write keeps
// its bare name.
std::string TableWithContents(const std::string& table);

}  // namespace travesa::targetdb
