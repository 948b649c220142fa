#pragma once
// One table as the import module writes it: a fixed list of columns (the
// columns the module may write), the others left empty in every row it
// appends. Texts are cut to their column's width, as the engine's field
// objects did, and every posted row is counted in the import report.

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "paradox/paradox.h"
#include "targetdb/import_report.h"

namespace travesa::targetdb {

class TableWriter {
 public:
  // Opens the table; a listed column the table lacks is an Error
  // ("<table>: falta la columna <column>").
  TableWriter(paradox::Database& db, const std::string& table, std::vector<std::string> columns,
              ImportReport& report);

  // Posts one row; `values` follow the listed columns.
  void Append(std::initializer_list<paradox::Value> values) {
    Append(std::span(values.begin(), values.size()));
  }
  void Append(const paradox::Row& values) { Append(std::span(values)); }
  // The same, returning the row as stored, projected onto the listed
  // columns (so an autoincrement code given by the engine can be read back).
  paradox::Row AppendAndReadBack(const paradox::Row& values);
  // Makes room for `rows` more rows (paradox::Table::Reserve).
  void Reserve(std::size_t rows) { table_->Reserve(rows); }

  const std::string& TableName() const { return table_->Name(); }

 private:
  void Append(std::span<const paradox::Value> values);
  // Makes row_ the whole row of the table for `values`, texts cut to their
  // columns.
  void FillRow(std::span<const paradox::Value> values);

  paradox::Table* table_;
  std::vector<std::size_t> positions_;     // table column of each listed column
  std::vector<std::size_t> text_columns_;  // the table's String columns
  // The row being posted, kept from one row to the next so that posting
  // one allocates nothing; the columns not listed stay empty.
  paradox::Row row_;
  ImportReport* report_;
  std::size_t counter_ = 0;  // this table's entry in report_->rows_written
};

}  // namespace travesa::targetdb
