#include "paradox/validity_file.h"

#include <algorithm>

#include "base/little_endian.h"
#include "paradox/family_files.h"

namespace travesa::paradox {
namespace format {
namespace {

constexpr std::size_t kEntriesOffset = 0x35;
constexpr std::size_t kEntrySize = 28;
constexpr std::size_t kSlotCount = 6;
enum Slot { kLookup, kInternal, kMinimum, kMaximum, kDefault, kPicture };
constexpr std::size_t TableNameLength(std::uint8_t file_version) {
  return file_version >= kFileVersion ? kTableNameLength : 79;
}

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
  std::string out(footer + 6 + 2 * nf + 2 * nf + name_length + NamesLength(file.fields), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  p[0] = file.change_count;
  p[1] = file.file_version;
  p[2] = static_cast<std::uint8_t>(checks);
  base::PutU32LE(p + 3, file.update_time);
  p[7] = static_cast<std::uint8_t>(nf + 1);
  base::PutU32LE(p + 9, static_cast<std::uint32_t>(footer));
  std::uint8_t* entry = p + kEntriesOffset;
  for (std::size_t f = 0; f < nf; ++f) {
    if (f >= file.required.size() || !file.required[f]) continue;
    entry[0] = static_cast<std::uint8_t>(f);
    entry[2] = 1;
    entry += kEntrySize;
  }
  std::uint8_t* q = p + footer;
  base::PutU16LE(q, static_cast<std::uint16_t>(nf));
  base::PutU16LE(q + 2, file.key_field_count);
  base::PutU16LE(q + 4, static_cast<std::uint16_t>(name_length + NamesLength(file.fields)));
  q += 6;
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
  file.change_count = head[0];
  file.file_version = head[1];
  file.update_time = base::GetU32LE(head + 3);
  const std::size_t checks = head[2];
  const std::size_t footer = base::GetU32LE(head + 9);

  const std::uint8_t* q = in.Take(footer, 6);
  const std::size_t nf = base::GetU16LE(q);
  file.key_field_count = base::GetU16LE(q + 2);
  const std::size_t name_length = TableNameLength(file.file_version);
  const std::size_t names_length = base::GetU16LE(q + 4);
  if (nf == 0 || nf > 255 || file.key_field_count > nf || names_length < name_length)
    in.Fail("tiene una descripción de campos incoherente");
  const std::uint8_t* types = in.Take(footer + 6 + 2 * nf, 2 * nf);
  const std::string_view stored_name = in.View(footer + 6 + 4 * nf, name_length);
  file.table_name = std::string(stored_name.substr(0, stored_name.find('\0')));
  std::string_view names = in.View(footer + 6 + 4 * nf + name_length, names_length - name_length);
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
    const std::size_t field = entry[0];
    if (field >= nf) in.Fail("nombra un campo que la tabla no tiene");
    file.required[field] = entry[2] != 0;
    at += kEntrySize;
    for (std::size_t s = 0; s < kSlotCount; ++s) {
      if (base::GetU32LE(entry + 4 + 4 * s) == 0) continue;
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
