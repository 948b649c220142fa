#include "targetdb/table_writer.h"

#include <algorithm>
#include <variant>

#include "base/message_text.h"
#include "targetdb/errors.h"
#include "targetdb/messages.h"

namespace travesa::targetdb {
namespace {

std::size_t CounterFor(ImportReport& report, const std::string& table) {
  auto found = std::find_if(report.rows_written.begin(), report.rows_written.end(),
                            [&](const TableRowCount& count) { return count.table == table; });
  if (found != report.rows_written.end())
    return static_cast<std::size_t>(found - report.rows_written.begin());
  report.rows_written.push_back({table, 0});
  return report.rows_written.size() - 1;
}

}  // namespace

TableWriter::TableWriter(paradox::Database& db, const std::string& table, std::vector<std::string> columns,
                         ImportReport& report)
    : table_(&db.OpenTable(table)), report_(&report) {
  for (const std::string& column : columns) {
    const int position = table_->FieldIndex(column);
    if (position < 0) throw Error(base::WithNames(messages::kMissingColumn, {table_->Name(), column}));
    positions_.push_back(static_cast<std::size_t>(position));
  }
  counter_ = CounterFor(report, table_->Name());
}

paradox::Row TableWriter::WholeRow(const paradox::Row& values) const {
  const auto& fields = table_->Fields();
  paradox::Row row(fields.size());
  for (std::size_t i = 0; i < positions_.size() && i < values.size(); ++i) {
    const std::size_t column = positions_[i];
    row[column] = values[i];
    auto* text = std::get_if<std::string>(&row[column]);
    const auto width = static_cast<std::size_t>(fields[column].size);
    if (text != nullptr && fields[column].type == paradox::FieldType::String && text->size() > width) {
      text->resize(width);
    }
  }
  return row;
}

void TableWriter::Append(const paradox::Row& values) {
  table_->Append(WholeRow(values));
  ++report_->rows_written[counter_].rows;
}

paradox::Row TableWriter::AppendAndReadBack(const paradox::Row& values) {
  const paradox::Row stored = table_->AppendAndRead(WholeRow(values));
  ++report_->rows_written[counter_].rows;
  paradox::Row projected;
  projected.reserve(positions_.size());
  for (const std::size_t column : positions_) projected.push_back(stored[column]);
  return projected;
}

}  // namespace travesa::targetdb
