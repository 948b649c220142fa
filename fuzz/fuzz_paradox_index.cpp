// Feeds arbitrary bytes to the readers of a table's further files: the
// validity file (.VAL, every kind of check, which must survive being
// written again), a secondary index (.Xnn/.XGn, read as index
// definitions of a "Val.DB"-shaped table) and its tree (.Ynn/.YGn), and the
// same text to the local-SQL parser. Every input must end in a result or a
// paradox::Error, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "paradox/collation.h"
#include "paradox/field_codec.h"
#include "paradox/local_sql.h"
#include "paradox/secondary_index.h"
#include "paradox/validity_file.h"

namespace {

using namespace travesa::paradox;

const TableImage& ValTable() {
  static const TableImage image = [] {
    TableImage t;
    t.file_name = "Val.DB";
    t.fields = {{"Ins", FieldType::Integer}, {"Nut", FieldType::Integer}, {"Valor", FieldType::Float}};
    for (const auto& f : t.fields) t.stored_fields.push_back(ToStoredField(f, t.file_name));
    t.key_field_count = 2;
    t.record_size = format::RecordSize(t.stored_fields);
    return t;
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto checks = format::DecodeValidityFile(bytes, "fuzz");
    if (checks.required.size() != checks.fields.size()) __builtin_trap();
    // Whatever kinds of check it holds, a rewrite keeps every one as read.
    if (format::DecodeValidityFile(format::EncodeValidityFile(checks), "fuzz").checks != checks.checks)
      __builtin_trap();
  } catch (const Error&) {
  }
  try {
    const auto file = format::ReadParadoxFile(bytes, "fuzz");
    if (file.type == format::FileType::kSecondary || file.type == format::FileType::kSecondaryG) {
      const bool composite = file.type == format::FileType::kSecondaryG;
      if (!IndexDefFromFile(file, composite, ValTable())) RecoveredIndexDef(file, composite, ValTable());
    } else if (file.type == format::FileType::kSecondaryTree ||
               file.type == format::FileType::kSecondaryTreeG) {
      format::ReadIndexEntries(file, "fuzz");
    }
  } catch (const Error&) {
  }
  try {
    ParseSql(bytes);
  } catch (const Error&) {
  }
  std::string key;
  AppendAnsiIntlKey(bytes, false, key);
  if (key.empty() || key.back() != '\0') __builtin_trap();
  return 0;
}
