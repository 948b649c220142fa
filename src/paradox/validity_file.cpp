#include "paradox/validity_file.h"

#include <algorithm>

#include "base/little_endian.h"
#include "paradox/family_files.h"

namespace travesa::paradox {
namespace format {
namespace {

// Header fields (validity_file.h lays the file out).
constexpr std::size_t kChangeCountAt = 0x00;
constexpr std::size_t kFileVersionAt = 0x01;
constexpr std::size_t kCheckCountAt = 0x02;
constexpr std::size_t kUpdateTimeAt = 0x03;
constexpr std::size_t kFieldCountPlusOneAt = 0x07;
constexpr std::size_t kFooterAt = 0x09;
constexpr std::size_t kEntriesOffset = 0x35;
constexpr std::size_t kEntrySize = 28;
constexpr std::size_t kEntryFieldAt = 0;
constexpr std::size_t kEntryRequiredAt = 2;
constexpr std::size_t kEntrySlotsAt = 4;
// The footer's fixed part: field count, key field count, names length.
constexpr std::size_t kFooterKeyFieldCountAt = 2;
constexpr std::size_t kFooterNamesLengthAt = 4;
constexpr std::size_t kFooterFixedSize = 6;
constexpr std::size_t kSlotCount = 6;
enum Slot { kLookup, kInternal, kMinimum, kMaximum, kDefault, kPicture };

std::size_t NamesLength(const std::vector<StoredField>& fields) {
  std::size_t n = 0;
  for (const auto& f : fields) n += f.name.size() + 1;
  return n;
}

// Bounds-checked reading of an untrusted file.
class Cursor {
 public:
  Cursor(std::string_view bytes, const std::string& table) : bytes_(bytes), table_(table) {}
  const std::uint8_t* Take(std::size_t offset, std::size_t length) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset) Fail("está incompleto");
    return reinterpret_cast<const std::uint8_t*>(bytes_.data()) + offset;
  }
  std::string_view View(std::size_t offset, std::size_t length) const {
    Take(offset, length);
    return bytes_.substr(offset, length);
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw DamagedFile("El archivo de validez de la tabla \"" + table_ + "\" " + what + ".");
  }

 private:
  std::string_view bytes_;
  const std::string& table_;
};

}  // namespace

std::string EncodeValidityFile(const ValidityFile& file) {
  const std::size_t nf = file.fields.size();
  const std::size_t checks =
      static_cast<std::size_t>(std::count(file.required.begin(), file.required.end(), true));
  const std::size_t footer = kEntriesOffset + checks * kEntrySize;
  const std::size_t name_length = TableNameLength(file.file_version);
  std::string out(footer + kFooterFixedSize + 2 * nf + 2 * nf + name_length + NamesLength(file.fields), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  p[kChangeCountAt] = file.change_count;
  p[kFileVersionAt] = file.file_version;
  p[kCheckCountAt] = static_cast<std::uint8_t>(checks);
  base::PutU32LE(p + kUpdateTimeAt, file.update_time);
  p[kFieldCountPlusOneAt] = static_cast<std::uint8_t>(nf + 1);
  base::PutU32LE(p + kFooterAt, static_cast<std::uint32_t>(footer));
  std::uint8_t* entry = p + kEntriesOffset;
  for (std::size_t f = 0; f < nf; ++f) {
    if (f >= file.required.size() || !file.required[f]) continue;
    entry[kEntryFieldAt] = static_cast<std::uint8_t>(f);
    entry[kEntryRequiredAt] = 1;
    entry += kEntrySize;
  }
  std::uint8_t* q = p + footer;
  base::PutU16LE(q, static_cast<std::uint16_t>(nf));
  base::PutU16LE(q + kFooterKeyFieldCountAt, file.key_field_count);
  base::PutU16LE(q + kFooterNamesLengthAt, static_cast<std::uint16_t>(name_length + NamesLength(file.fields)));
  q += kFooterFixedSize;
  for (std::size_t f = 0; f < nf; ++f, q += 2) base::PutU16LE(q, static_cast<std::uint16_t>(f + 1));
  for (const auto& f : file.fields) {
    *q++ = static_cast<std::uint8_t>(f.type);
    *q++ = f.size;
  }
  std::copy_n(file.table_name.begin(), std::min(file.table_name.size(), name_length - 1), q);
  q += name_length;
  for (const auto& f : file.fields) q = std::copy(f.name.begin(), f.name.end(), q) + 1;
  return out;
}

ValidityFile DecodeValidityFile(std::string_view bytes, const std::string& table) {
  const Cursor in(bytes, table);
  const std::uint8_t* head = in.Take(0, kEntriesOffset);
  ValidityFile file;
  file.change_count = head[kChangeCountAt];
  file.file_version = head[kFileVersionAt];
  file.update_time = base::GetU32LE(head + kUpdateTimeAt);
  const std::size_t checks = head[kCheckCountAt];
  const std::size_t footer = base::GetU32LE(head + kFooterAt);

  const std::uint8_t* q = in.Take(footer, kFooterFixedSize);
  const std::size_t nf = base::GetU16LE(q);
  file.key_field_count = base::GetU16LE(q + kFooterKeyFieldCountAt);
  const std::size_t name_length = TableNameLength(file.file_version);
  const std::size_t names_length = base::GetU16LE(q + kFooterNamesLengthAt);
  if (nf == 0 || nf > 255 || file.key_field_count > nf || names_length < name_length)
    in.Fail("tiene una descripción de campos incoherente");
  const std::size_t numbers_at = footer + kFooterFixedSize;
  const std::uint8_t* types = in.Take(numbers_at + 2 * nf, 2 * nf);
  const std::string_view stored_name = in.View(numbers_at + 4 * nf, name_length);
  file.table_name = std::string(stored_name.substr(0, stored_name.find('\0')));
  std::string_view names = in.View(numbers_at + 4 * nf + name_length, names_length - name_length);
  for (std::size_t f = 0; f < nf; ++f) {
    const std::size_t end = names.find('\0');
    if (end == std::string_view::npos) in.Fail("tiene una descripción de campos incoherente");
    file.fields.push_back(StoredField{std::string(names.substr(0, end)),
                                      static_cast<StoredType>(types[2 * f]), types[2 * f + 1]});
    names.remove_prefix(end + 1);
  }

  file.required.assign(nf, false);
  std::size_t at = kEntriesOffset;
  for (std::size_t c = 0; c < checks; ++c) {
    const std::uint8_t* entry = in.Take(at, kEntrySize);
    const std::size_t field = entry[kEntryFieldAt];
    if (field >= nf) in.Fail("nombra un campo que la tabla no tiene");
    file.required[field] = entry[kEntryRequiredAt] != 0;
    at += kEntrySize;
    for (std::size_t s = 0; s < kSlotCount; ++s) {
      if (base::GetU32LE(entry + kEntrySlotsAt + 4 * s) == 0) continue;
      switch (s) {
        case kMinimum:
        case kMaximum:
        case kDefault:
          at += StoredWidth(file.fields[field]);
          break;
        case kPicture: {
          const std::size_t end = bytes.find('\0', at);
          if (end == std::string_view::npos) in.Fail("está incompleto");
          at = end + 1;
          break;
        }
        default:
          in.Fail("contiene controles de búsqueda, que no se admiten");
      }
    }
    if (at > footer) in.Fail("está incompleto");
  }
  return file;
}

}  // namespace format

std::optional<FamilyFile> BuildValidityFile(const TableImage& image) {
  const bool any_required =
      std::any_of(image.fields.begin(), image.fields.end(), [](const FieldDef& f) { return f.required; });
  if (!any_required) return std::nullopt;
  format::ValidityFile file;
  file.change_count = image.counters.change_count2;
  file.update_time = image.update_time;
  file.table_name = image.file_name;
  file.fields = image.stored_fields;
  file.key_field_count = static_cast<std::uint16_t>(image.key_field_count);
  for (const auto& f : image.fields) file.required.push_back(f.required);
  return FamilyFile{image.Stem() + ".VAL", format::EncodeValidityFile(file)};
}

void ReadValidityFile(const std::filesystem::path& folder, TableImage& image) {
  const auto is_val = [](const std::string& extension) { return extension == "VAL"; };
  for (const auto& path : FamilyFilesWhere(folder, image.file_name, is_val)) {
    const format::ValidityFile file =
        format::DecodeValidityFile(ReadFamilyFile(path, image.file_name), image.file_name);
    if (file.fields.size() != image.fields.size())
      throw DamagedFile("El archivo de validez de la tabla \"" + image.file_name +
                        "\" no corresponde a sus campos.");
    for (std::size_t f = 0; f < image.fields.size(); ++f) image.fields[f].required = file.required[f];
  }
}

}  // namespace travesa::paradox
