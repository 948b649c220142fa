#include "targetdb/import_report.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/message_text.h"
#include "targetdb/messages.h"

namespace travesa::targetdb {
namespace {

const char* Describe(ImportIssue issue) {
  switch (issue) {
    case ImportIssue::MixIngredientUnknown:
      return messages::kMixIngredientUnknown;
    case ImportIssue::NutrientRestrictionUnknown:
      return messages::kNutrientRestrictionUnknown;
    case ImportIssue::IngredientReferenceUnknown:
      return messages::kIngredientReferenceUnknown;
    case ImportIssue::NutrientReferenceUnknown:
      return messages::kNutrientReferenceUnknown;
    case ImportIssue::DuplicateKey:
      return messages::kDuplicateKey;
    case ImportIssue::IngredientRestrictionUnknown:
      return messages::kIngredientRestrictionUnknown;
    case ImportIssue::ValueNutrientUnknown:
      return messages::kValueNutrientUnknown;
  }
  return "";
}

std::string DescribeItem(const ImportReportItem& item) {
  std::string line = base::WithName(messages::kItemTable, item.table);
  if (!item.category.empty())
    line += base::WithName(messages::kItemCategory, base::Cp1252ToUtf8(item.category));
  if (!item.owner.empty()) line += base::WithName(messages::kItemOwner, base::Cp1252ToUtf8(item.owner));
  return line +
         base::WithNames(messages::kItemCode, {std::to_string(item.source_code), Describe(item.issue)});
}

// True for the issues whose item is not in the new database at all.
bool IsLeftOut(ImportIssue issue) {
  return issue != ImportIssue::IngredientRestrictionUnknown && issue != ImportIssue::ValueNutrientUnknown;
}

}  // namespace

std::size_t ImportReport::RowsWritten(const std::string& table) const {
  for (const TableRowCount& count : rows_written) {
    if (count.table == table) return count.rows;
  }
  return 0;
}

std::size_t ImportReport::LeftOutCount() const {
  return static_cast<std::size_t>(std::count_if(
      items.begin(), items.end(), [](const ImportReportItem& item) { return IsLeftOut(item.issue); }));
}

std::vector<std::string> DescribeImportReport(const ImportReport& report) {
  std::vector<std::string> lines{messages::kRowsWrittenHeading};
  for (const TableRowCount& count : report.rows_written) {
    lines.push_back(base::WithNames(messages::kRowsWrittenLine, {count.table, std::to_string(count.rows)}));
  }
  if (report.no_nutrients) lines.push_back(messages::kNoNutrients);
  const std::size_t left_out = report.LeftOutCount();
  const std::size_t unmatched = report.items.size() - left_out;
  if (left_out > 0) {
    lines.push_back(base::WithName(messages::kLeftOutHeading, std::to_string(left_out)));
    for (const ImportReportItem& item : report.items) {
      if (IsLeftOut(item.issue)) lines.push_back(DescribeItem(item));
    }
  }
  if (unmatched > 0) {
    lines.push_back(base::WithName(messages::kUnmatchedHeading, std::to_string(unmatched)));
    for (const ImportReportItem& item : report.items) {
      if (!IsLeftOut(item.issue)) lines.push_back(DescribeItem(item));
    }
  }
  return lines;
}

}  // namespace travesa::targetdb
