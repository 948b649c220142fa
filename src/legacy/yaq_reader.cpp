#include "base/whole_file.h"
#include "legacy/legacy.h"
#include "legacy/yaq_records.h"
#include "legacy/yaq_stream.h"

namespace travesa::legacy {
namespace {

using RecordScope = YaqStream::RecordScope;

// Smallest stored size of a record of each section (see yaq_records.cpp).
constexpr std::size_t kMinNutrienteSize = 2 + 6 + 1 + 2 + 1 + 1;
constexpr std::size_t kMinInsumoSize = 2 + 6 + 1 + 2 + 1;
constexpr std::size_t kMinCategoriaSize = 2 + 6 + 1 + 2 + 4 * (2 + 6) + 2 + 2 + 1;

// The leading string means nothing to the import. A file too short to hold
// it is left to fail on the header, like any other file cut short.
void SkipLeadingString(YaqStream& stream) {
  try {
    stream.ReadStr();
  } catch (const DamagedRecord&) {
    stream.Skip(stream.Remaining());
  }
}

SourceHeader ReadHeader(YaqStream& stream) {
  RecordScope scope(stream, "KGenral");
  SourceHeader header;
  header.Word = stream.ReadWord();
  header.Byte1 = stream.ReadByte();
  header.Long = stream.ReadLong();
  header.Byte2 = stream.ReadByte();
  return header;
}

void ReadNutrientes(YaqStream& stream, SourceModel& model) {
  RecordScope general(stream, "KGenral");
  stream.ExpectTag(tag::kGeneral);
  RecordScope section(stream, "Nutrientes");
  stream.ExpectTag(tag::kNutrientes);
  ReadCollection(stream, model.Nutrientes, kMinNutrienteSize, ReadNutriente);
  stream.Skip(2);
}

void ReadInsumos(YaqStream& stream, SourceModel& model) {
  RecordScope section(stream, "Insumos");
  stream.ExpectTag(tag::kInsumos);
  ReadCollection(stream, model.Insumos, kMinInsumoSize, ReadInsumo);
  stream.Skip(2);
  stream.ReadStr();  // a name the import does not use
}

// The default category is stored as a code; the first category with that
// code is the default, the first category when none has it.
void ReadCategorias(YaqStream& stream, SourceModel& model) {
  RecordScope section(stream, "Categorias");
  stream.ExpectTag(tag::kCategorias);
  ReadCollection(stream, model.Categorias, kMinCategoriaSize, ReadCategoria);
  const std::uint16_t default_codigo = stream.ReadWord();
  model.DefaultCategory = 0;
  for (std::size_t i = 0; i < model.Categorias.size(); ++i) {
    if (model.Categorias[i].Codigo == default_codigo) {
      model.DefaultCategory = static_cast<std::uint16_t>(i);
      break;
    }
  }
}

// Reads into `model` as far as the stream goes: each item is added whole,
// so a failure leaves what came before it.
void ReadYaq(YaqStream& stream, SourceModel& model) {
  SkipLeadingString(stream);
  model.Header = ReadHeader(stream);
  ReadNutrientes(stream, model);
  ReadInsumos(stream, model);
  ReadCategorias(stream, model);
}

}  // namespace

SourceModel ReadYaqBytes(std::string_view bytes) {
  YaqStream stream(bytes);
  SourceModel model;
  ReadYaq(stream, model);
  return model;
}

SourceModel ReadYaqFile(const std::filesystem::path& file) {
  const auto bytes = base::ReadWholeFile(file);
  if (!bytes) throw FileNotOpened(file);
  try {
    return ReadYaqBytes(*bytes);
  } catch (const DamagedRecord& damaged) {
    // In a batch the user must learn which file it was.
    throw DamagedRecord(damaged.Record(), file);
  }
}

SalvagedSource SalvageYaqFile(const std::filesystem::path& file) {
  const auto bytes = base::ReadWholeFile(file);
  if (!bytes) throw FileNotOpened(file);
  YaqStream stream(*bytes);
  SalvagedSource salvaged;
  try {
    ReadYaq(stream, salvaged.model);
  } catch (const DamagedRecord& damaged) {
    salvaged.stop = ReadStop{stream.Position(), damaged.Record(), damaged.what()};
  }
  return salvaged;
}

}  // namespace travesa::legacy
