#include "legacy/yaq_import.h"

#include "base/whole_file.h"
#include "legacy/read_error.h"
#include "legacy/yaq_records.h"
#include "legacy/yaq_stream.h"

namespace travesa::legacy {
namespace {

using RecordScope = YaqStream::RecordScope;

// Smallest stored size of a record of each section (see yaq_records.cpp).
constexpr std::size_t kMinNutrienteSize = 2 + 6 + 1 + 2 + 1 + 1;
constexpr std::size_t kMinInsumoSize = 2 + 6 + 1 + 2 + 1;
constexpr std::size_t kMinCategoriaSize = 2 + 6 + 1 + 2 + 4 * (2 + 6) + 2 + 2 + 1;

}  // namespace

YaqImport::YaqImport() : stream_(std::make_unique<YaqStream>(source_)) {}

YaqImport::YaqImport(const std::filesystem::path& file) {
  if (auto bytes = base::ReadWholeFile(file)) {
    source_ = std::move(*bytes);
  } else {
    Error = true;
  }
  OpenSource();
}

YaqImport::YaqImport(std::string bytes, FromBytesTag) : source_(std::move(bytes)) { OpenSource(); }

std::unique_ptr<YaqImport> YaqImport::FromBytes(std::string bytes) {
  return std::unique_ptr<YaqImport>(new YaqImport(std::move(bytes), FromBytesTag{}));
}

YaqImport::~YaqImport() = default;

void YaqImport::OpenSource() {
  stream_ = std::make_unique<YaqStream>(source_);
  // The leading string means nothing to the import. A file too short to hold
  // it is left to fail on the header, like any other file cut short.
  try {
    stream_->ReadStr();
  } catch (const ReadError&) {
    stream_->Skip(stream_->Remaining());
  }
}

void YaqImport::Read() {
  Error = true;
  ReadCabecera();
  ReadNutrientes();
  ReadInsumos();
  ReadCategorias();
  Error = false;
}

void YaqImport::ReadCabecera() {
  RecordScope scope(*stream_, "KGenral");
  HeaderWord = stream_->ReadWord();
  HeaderByte1 = stream_->ReadByte();
  HeaderLong = stream_->ReadLong();
  HeaderByte2 = stream_->ReadByte();
}

void YaqImport::ReadNutrientes() {
  YaqStream& stream = *stream_;
  RecordScope general(stream, "KGenral");
  stream.ExpectTag(tag::kGeneral);
  RecordScope section(stream, "Nutrientes");
  stream.ExpectTag(tag::kNutrientes);
  ReadCollection(stream, Nutrientes, kMinNutrienteSize, ReadNutriente);
  stream.Skip(2);
}

void YaqImport::ReadInsumos() {
  YaqStream& stream = *stream_;
  RecordScope section(stream, "Insumos");
  stream.ExpectTag(tag::kInsumos);
  ReadCollection(stream, Insumos, kMinInsumoSize, ReadInsumo);
  stream.Skip(2);
  stream.ReadStr();  // a name the import does not use
}

void YaqImport::ReadCategorias() {
  YaqStream& stream = *stream_;
  RecordScope section(stream, "Categorias");
  stream.ExpectTag(tag::kCategorias);
  ReadCollection(stream, Categorias, kMinCategoriaSize, ReadCategoria);
  const std::uint16_t default_codigo = stream.ReadWord();
  DefaultCategory = 0;
  // Without any category there is no default to take the nutrients from; the
  // file still reads, and the import refuses it with a message of its own.
  if (Categorias.empty()) return;
  for (std::size_t i = 0; i < Categorias.size(); ++i) {
    if (Categorias[i].Codigo == default_codigo) {
      DefaultCategory = static_cast<std::uint16_t>(i);
      break;
    }
  }
  PriceNutrient = Categorias[DefaultCategory].PriceNutrient;
  DryMatterNutrient = Categorias[DefaultCategory].DryMatterNutrient;
}

}  // namespace travesa::legacy
