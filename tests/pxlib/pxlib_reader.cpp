/*
 * Reads a Paradox table through pxlib into a PxlibTable, as a reference reading for tests.
 * ReadTableWithPxlib opens the table, copies its header facts and field list, attaches the primary
 * index if one is given, and then cuts each record into fields that ReadValue turns into values.
 * Failures are not thrown: pxlib's own messages and the reader's both end up in the table's error
 * list, beside whatever was read before them.
 */
#include "testing/pxlib_reader.h"

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <memory>

namespace travesa::test {
namespace {

using paradox::format::StoredType;

// pxlib hands back the pointer given to PX_new3, which here must be a vector of strings.
void CollectError(pxdoc_t*, int, const char* message, void* data) {
  static_cast<std::vector<std::string>*>(data)->push_back(message);
}

struct DocDeleter {
  void operator()(pxdoc_t* doc) const {
    PX_close(doc);
    PX_delete(doc);
  }
};
using Doc = std::unique_ptr<pxdoc_t, DocDeleter>;

Doc OpenDoc(const std::filesystem::path& path, std::vector<std::string>& errors) {
  // The document keeps the address of the error list for its callback, so the list must outlive
  // the document and stay where it is.
  pxdoc_t* doc = PX_new3(CollectError, nullptr, nullptr, nullptr, &errors);
  if (doc == nullptr) return nullptr;
  // Only a document that opened is wrapped in Doc, whose deleter also closes it; one that failed
  // to open is just deleted.
  if (PX_open_file(doc, path.c_str()) < 0) {
    PX_delete(doc);
    return nullptr;
  }
  return Doc(doc);
}

// pxlib's null test for a long reads eight bytes on 64-bit systems, so an
// empty long may come back as the value its zero bytes decode to (-2^31),
// which no table can store.
bool GetLong(pxdoc_t* doc, char* data, int len, long& value) {
  return PX_get_data_long(doc, data, len, &value) > 0 && value != -2147483648L;
}

// Takes a pointer to the field's first byte within the record. An empty Value stands for a null
// field, a failed read and a type that is not decoded alike, so a caller cannot tell these apart.
paradox::Value ReadValue(pxdoc_t* doc, const pxfield_t& field, char* data) {
  switch (static_cast<StoredType>(field.px_ftype)) {
    case StoredType::kAlpha: {
      char* text = nullptr;
      if (PX_get_data_alpha(doc, data, field.px_flen, &text) <= 0 || text == nullptr) return {};
      std::string value(text);
      // The text was allocated by the document, so it is copied first and then released through
      // the document's own free function.
      doc->free(doc, text);
      return value;
    }
    case StoredType::kShort: {
      short v = 0;
      if (PX_get_data_short(doc, data, field.px_flen, &v) <= 0) return {};
      return std::int64_t{v};
    }
    case StoredType::kLong:
    case StoredType::kAutoInc: {
      long v = 0;
      if (!GetLong(doc, data, field.px_flen, v)) return {};
      return std::int64_t{v};
    }
    case StoredType::kDate: {
      long v = 0;
      if (!GetLong(doc, data, field.px_flen, v)) return {};
      return paradox::Date{static_cast<std::int32_t>(v)};
    }
    case StoredType::kNumber:
    case StoredType::kMoney: {
      double v = 0;
      if (PX_get_data_double(doc, data, field.px_flen, &v) <= 0) return {};
      return v;
    }
    case StoredType::kTimestamp: {
      double v = 0;
      if (PX_get_data_double(doc, data, field.px_flen, &v) <= 0) return {};
      return paradox::Timestamp{v};
    }
    case StoredType::kLogical: {
      char v = 0;
      if (PX_get_data_byte(doc, data, field.px_flen, &v) <= 0) return {};
      return v != 0;
    }
    case StoredType::kTime: {
      long v = 0;
      if (!GetLong(doc, data, field.px_flen, v)) return {};
      return paradox::TimeOfDay{static_cast<std::int32_t>(v)};
    }
    case StoredType::kBcd: {
      char* text = nullptr;
      // The decoder is given px_fdc, not the field's length as in the other cases.
      if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), field.px_fdc, &text) <= 0 ||
          text == nullptr)
        return {};
      std::string value(text);
      doc->free(doc, text);
      return paradox::Decimal{value};
    }
    case StoredType::kBytes: {
      // Bytes have no separate null mark here: a field of nothing but zeros reads as empty.
      if (std::all_of(data, data + field.px_flen, [](char c) { return c == 0; })) return {};
      return paradox::Blob{std::string(data, static_cast<std::size_t>(field.px_flen)), false};
    }
    default:
      return {};  // blobs: pxlib's blob-file reader fails on some engine-made .MB files
  }
}

}  // namespace

// pxlib keeps some of what it reads (the entries of a primary index among
// them) past PX_delete; those leaks are the reference reader's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpx.so"; }

PxlibTable ReadTableWithPxlib(const std::filesystem::path& db,
                              const std::optional<std::filesystem::path>& index) {
  PxlibTable table;
  // The index is declared first so that it goes after the table, which reads
  // through it but does not free it.
  Doc px;
  Doc doc = OpenDoc(db, table.errors);
  if (!doc) {
    table.errors.push_back("pxlib could not open " + db.string());
    return table;
  }
  const pxhead_t* head = doc->px_head;
  table.record_count = PX_get_num_records(doc.get());
  table.key_field_count = head->px_primarykeyfields;
  table.file_type = head->px_filetype;
  table.code_page = head->px_doscodepage;
  table.auto_increment = head->px_autoinc;
  table.encryption = static_cast<std::uint32_t>(head->px_encryption);
  const int field_count = PX_get_num_fields(doc.get());
  pxfield_t* fields = PX_get_fields(doc.get());
  for (int i = 0; i < field_count; ++i) {
    // For BCD, type 0x17, the recorded length is px_fdc, the number ReadValue also passes to the
    // decoder. The field's width in the record is still px_flen.
    table.fields.push_back(
        {fields[i].px_fname, static_cast<StoredType>(fields[i].px_ftype),
         static_cast<std::uint8_t>(fields[i].px_ftype == 0x17 ? fields[i].px_fdc : fields[i].px_flen)});
  }
  if (index) {
    px = OpenDoc(*index, table.errors);
    // The steps depend on each other and stop at the first failure: the index must be open and
    // read before it is added to the table. If one fails, index_loaded is false and the records
    // are read all the same.
    table.index_loaded =
        px && PX_read_primary_index(px.get()) == 0 && PX_add_primary_index(doc.get(), px.get()) == 0;
  }
  std::vector<char> record(static_cast<std::size_t>(head->px_recordsize));
  for (int r = 0; r < table.record_count; ++r) {
    // Reading stops at the first bad record, so rows may then hold fewer entries than
    // record_count, with the reason in errors.
    if (PX_get_record(doc.get(), r, record.data()) == nullptr) {
      table.errors.push_back("pxlib could not read record " + std::to_string(r));
      break;
    }
    paradox::Row row;
    int offset = 0;
    for (int i = 0; i < field_count; ++i) {
      row.push_back(ReadValue(doc.get(), fields[i], record.data() + offset));
      // Moves on by the stored width even when the value came back empty, or later fields would be
      // read from the wrong place. Fields of 10, 4 and 8 bytes start at 0, 10 and 14.
      offset += fields[i].px_flen;
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace travesa::test
