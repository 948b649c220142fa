#include "paradox/field_codec.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "paradox/byte_order.h"

namespace travesa::paradox {
namespace {

using format::StoredField;
using format::StoredType;

// Memo and blob fields end in a ten-byte pointer into the .MB file.
constexpr std::size_t kBlobPointerSize = 10;

[[noreturn]] void ThrowBadValue(const StoredField& field, const std::string& table, const std::string& why) {
  throw Error("El valor de la columna \"" + field.name + "\" de la tabla \"" + table + "\" no es válido: " + why + ".");
}

void PutSortableDouble(std::uint8_t* out, double v) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  bits = (bits & 0x8000000000000000ULL) ? ~bits : bits | 0x8000000000000000ULL;
  format::PutBigEndian(out, bits, 8);
}

double GetSortableDouble(const std::uint8_t* in) {
  std::uint64_t bits = format::GetBigEndian(in, 8);
  bits = (bits & 0x8000000000000000ULL) ? bits & ~0x8000000000000000ULL : ~bits;
  return std::bit_cast<double>(bits);
}

// The most negative value of a width encodes as all zero bytes, the empty
// value, so the stored range is symmetric.
void PutCheckedInt(std::uint8_t* out, std::int64_t v, int width, const StoredField& field, const std::string& table) {
  const std::int64_t max = (std::int64_t{1} << (8 * width - 1)) - 1;
  if (v > max || v < -max) ThrowBadValue(field, table, "fuera del rango de la columna");
  format::PutSortableInt(out, v, width);
}

double AsDouble(const Value& value, const StoredField& field, const std::string& table) {
  double v = 0;
  if (const auto* d = std::get_if<double>(&value)) {
    v = *d;
  } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
    v = static_cast<double>(*i);
  } else {
    ThrowBadValue(field, table, "se esperaba un número");
  }
  if (!std::isfinite(v)) ThrowBadValue(field, table, "número no finito");
  return v;
}

template <typename T>
const T& Expect(const Value& value, const StoredField& field, const std::string& table, const char* what) {
  const T* v = std::get_if<T>(&value);
  if (v == nullptr) ThrowBadValue(field, table, std::string("se esperaba ") + what);
  return *v;
}

std::string TextUpToNul(const std::uint8_t* in, std::size_t width) {
  const auto* begin = reinterpret_cast<const char*>(in);
  const void* nul = std::memchr(begin, 0, width);
  return std::string(begin, nul ? static_cast<const char*>(nul) - begin : width);
}

// True when the field's bytes are all zero (no value).
bool IsEmptyField(const std::uint8_t* in, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    if (in[i] != 0) return false;
  }
  return true;
}

}  // namespace

format::StoredField ToStoredField(const FieldDef& field, const std::string& table) {
  switch (field.type) {
    case FieldType::AutoInc: return {field.name, StoredType::kAutoInc, 4};
    case FieldType::String:
      if (field.size < 1 || field.size > 255) {
        throw Error("La columna \"" + field.name + "\" de la tabla \"" + table +
                    "\" tiene un tamaño no válido (" + std::to_string(field.size) + ").");
      }
      return {field.name, StoredType::kAlpha, static_cast<std::uint8_t>(field.size)};
    case FieldType::Integer: return {field.name, StoredType::kLong, 4};
    case FieldType::Smallint: return {field.name, StoredType::kShort, 2};
    case FieldType::Float: return {field.name, StoredType::kNumber, 8};
    case FieldType::Currency: return {field.name, StoredType::kMoney, 8};
    case FieldType::Boolean: return {field.name, StoredType::kLogical, 1};
    case FieldType::Date: return {field.name, StoredType::kDate, 4};
    case FieldType::DateTime: return {field.name, StoredType::kTimestamp, 8};
  }
  throw Error("Tipo de columna desconocido en la tabla \"" + table + "\".");
}

FieldDef ToFieldDef(const format::StoredField& field, const std::string& table) {
  FieldDef def{field.name, FieldType::Integer, 0, false};
  switch (field.type) {
    case StoredType::kAutoInc: def.type = FieldType::AutoInc; break;
    case StoredType::kAlpha: def.type = FieldType::String; def.size = field.size; break;
    case StoredType::kLong: def.type = FieldType::Integer; break;
    case StoredType::kShort: def.type = FieldType::Smallint; break;
    case StoredType::kNumber: def.type = FieldType::Float; break;
    case StoredType::kMoney: def.type = FieldType::Currency; break;
    case StoredType::kLogical: def.type = FieldType::Boolean; break;
    case StoredType::kDate: def.type = FieldType::Date; break;
    case StoredType::kTimestamp: def.type = FieldType::DateTime; break;
    default:
      throw Error("La columna \"" + field.name + "\" de la tabla \"" + table +
                  "\" es de un tipo que no se admite (código " + std::to_string(static_cast<int>(field.type)) + ").");
  }
  return def;
}

void EncodeValue(const Value& value, const format::StoredField& field, std::uint8_t* out, const std::string& table) {
  const std::size_t width = format::StoredWidth(field);
  std::memset(out, 0, width);
  if (IsNull(value)) return;
  switch (field.type) {
    case StoredType::kAlpha: {
      const auto& text = Expect<std::string>(value, field, table, "un texto");
      if (text.size() > width) ThrowBadValue(field, table, "texto de más de " + std::to_string(width) + " caracteres");
      if (text.find('\0') != std::string::npos) ThrowBadValue(field, table, "texto con un carácter nulo");
      std::memcpy(out, text.data(), text.size());
      return;
    }
    case StoredType::kShort:
      PutCheckedInt(out, Expect<std::int64_t>(value, field, table, "un entero"), 2, field, table);
      return;
    case StoredType::kLong:
    case StoredType::kAutoInc:
    case StoredType::kTime:
      PutCheckedInt(out, Expect<std::int64_t>(value, field, table, "un entero"), 4, field, table);
      return;
    case StoredType::kDate:
      PutCheckedInt(out, Expect<Date>(value, field, table, "una fecha").days, 4, field, table);
      return;
    case StoredType::kNumber:
    case StoredType::kMoney:
      PutSortableDouble(out, AsDouble(value, field, table));
      return;
    case StoredType::kTimestamp: {
      double ms = 0;
      if (const auto* date = std::get_if<Date>(&value)) {
        ms = static_cast<double>(date->days) * 86'400'000.0;
      } else {
        ms = Expect<Timestamp>(value, field, table, "una fecha y hora").milliseconds;
      }
      if (!std::isfinite(ms)) ThrowBadValue(field, table, "fecha y hora no finita");
      PutSortableDouble(out, ms);
      return;
    }
    case StoredType::kLogical:
      out[0] = Expect<bool>(value, field, table, "un valor lógico") ? 0x81 : 0x80;
      return;
    default:
      ThrowBadValue(field, table, "la columna es de un tipo que no se escribe");
  }
}

Value DecodeValue(const format::StoredField& field, const std::uint8_t* in) {
  const std::size_t width = format::StoredWidth(field);
  if (IsEmptyField(in, width)) return {};
  switch (field.type) {
    case StoredType::kAlpha:
      if (in[0] == 0) return {};  // an empty text is no value
      return TextUpToNul(in, width);
    case StoredType::kShort: return format::GetSortableInt(in, 2);
    case StoredType::kLong:
    case StoredType::kAutoInc:
    case StoredType::kTime: return format::GetSortableInt(in, 4);
    case StoredType::kDate: return Date{static_cast<std::int32_t>(format::GetSortableInt(in, 4))};
    case StoredType::kNumber:
    case StoredType::kMoney: return GetSortableDouble(in);
    case StoredType::kTimestamp: return Timestamp{GetSortableDouble(in)};
    case StoredType::kLogical: return (in[0] & 0x7F) != 0;
    case StoredType::kMemo:
    case StoredType::kFormattedMemo:
    case StoredType::kBlob:
    case StoredType::kOle:
    case StoredType::kGraphic:
      return TextUpToNul(in, width > kBlobPointerSize ? width - kBlobPointerSize : 0);
    default: return std::string(reinterpret_cast<const char*>(in), width);
  }
}

}  // namespace travesa::paradox
