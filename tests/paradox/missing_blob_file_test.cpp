// A table whose .MB is gone opens with the values that lived there shown as
// missing, as pxlib reads it; only a write, which would lose them, is
// refused. Values short enough to live in the record need no .MB.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "paradox/field_codec.h"
#include "paradox/paradox.h"
#include "paradox/paradox_file.h"
#include "testing/pxlib_reader.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;
using format::StoredField;
using format::StoredType;

// A memo field with a 5-byte leader before its 10-byte pointer.
const StoredField kNote{"Nota", StoredType::kMemo, 15};

// A record of "Notas.DB": a Long code, then a memo of `length` bytes, held
// in the record when it fits the leader, else in block 1 of the .MB.
std::string Record(std::int64_t code, const std::string& text, std::size_t length) {
  std::string record(4 + kNote.size, '\0');
  auto* bytes = reinterpret_cast<std::uint8_t*>(record.data());
  EncodeValue(code, StoredField{"Codigo", StoredType::kLong, 4}, bytes, "Notas.DB");
  record.replace(4, text.size(), text);
  if (length > 5) base::PutU32LE(bytes + 4 + 5, 0x1000 | 0xFF);  // a block of its own
  base::PutU32LE(bytes + 4 + 5 + 4, static_cast<std::uint32_t>(length));
  return record;
}

// "Notas.DB", without a key, and no .MB beside it.
void WriteTable(const fs::path& folder, const std::vector<std::string>& records) {
  format::DataFile file;
  file.type = format::FileType::kUnkeyedTable;
  file.table_name = "Notas.DB";
  file.fields = {{"Codigo", StoredType::kLong, 4}, kNote};
  std::string joined;
  for (const auto& r : records) joined += r;
  file.records = joined;
  test::WriteFile(folder / "Notas.DB", format::BuildDataFile(file, "Notas.DB"));
}

TEST(MissingBlobFile, ShowsTheValuesThatLivedThereAsMissingAndRefusesAWrite) {
  test::ScratchDir dir;
  WriteTable(dir.path(), {Record(1, "corta", 5), Record(2, "larga", 40)});
  const std::string before = test::ReadFile(dir / "Notas.DB");
  EXPECT_EQ(test::ReadTableWithPxlib(dir / "Notas.DB").rows.size(), 2u);
  Database db;
  db.Open(dir.path());
  Table& table = db.OpenTable("Notas");
  ASSERT_EQ(table.RecordCount(), 2u);
  EXPECT_EQ(table.Record(0)[1], Value(Blob{"corta", true}));
  EXPECT_TRUE(IsNull(table.Record(1)[1]));
  EXPECT_EQ(table.Notes(), std::vector<std::string>{"Falta el archivo de blobs \"Notas.MB\" de la tabla "
                                                    "\"Notas.DB\": los valores que guardaba se muestran como "
                                                    "ausentes."});
  try {
    table.Append({std::int64_t{3}, {}});
    ADD_FAILURE() << "a row was added to a table that would lose its blobs";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "La tabla \"Notas.DB\" no se puede modificar: falta su archivo de blobs \"Notas.MB\" y se "
              "perderían sus valores.");
  }
  EXPECT_THROW(table.AddFields({{"Extra", FieldType::Integer}}), Error);
  db.Close();
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "Notas.DB"), before));
}

TEST(MissingBlobFile, IsNoMatterWhenEveryValueLivesInItsRecord) {
  test::ScratchDir dir;
  WriteTable(dir.path(), {Record(1, "corta", 5), Record(2, "", 0)});
  {
    Database db;
    db.Open(dir.path());
    Table& table = db.OpenTable("Notas");
    EXPECT_EQ(table.Notes(), std::vector<std::string>{});
    table.Append({std::int64_t{3}, {}});
  }
  EXPECT_EQ(test::ReadTableWithPxlib(dir / "Notas.DB").rows.size(), 3u);
}

}  // namespace
}  // namespace travesa::paradox
