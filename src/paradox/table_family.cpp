#include "paradox/table_family.h"

#include <algorithm>
#include <future>
#include <utility>

#include "base/utf8_path.h"
#include "paradox/collation.h"
#include "paradox/secondary_index.h"
#include "paradox/validity_file.h"

namespace travesa::paradox {
namespace {

bool IsIndexFile(const std::string& extension) {
  return extension != "DB" && extension != "PX" && extension != "VAL" && extension != "MB";
}

// The engine does not maintain the indexes of a table without a primary
// key, so they may be stale: they are not read, and kept as they are.
void KeepUnkeyedIndexes(const std::vector<std::filesystem::path>& family, TableImage& image) {
  for (const auto& path : FilesWhere(family, IsIndexFile))
    image.kept.files.push_back({base::PathUtf8(path.filename()), ReadFamilyFile(path, image.file_name)});
}

constexpr std::size_t kRecordsWorthAThread = 4096;

}  // namespace

std::vector<std::string> WriteFamilyFiles(const std::filesystem::path& folder, const TableImage& image) {
  FamilyWriter writer(folder, image.file_name);
  // Each thread notes the names it wrote, so the list keeps the family's
  // order whichever thread finishes first.
  std::vector<std::string> names, index_names;
  const auto sink_noting = [&writer](std::vector<std::string>& noted) {
    return [&writer, &noted](const BuiltFile& file) {
      writer.Write(file);
      noted.push_back(file.name);
    };
  };
  {
    // The secondary indexes only read the image, so a big table's are built
    // on a thread of their own while the table and its primary index are
    // built here: they take about as long as those. A small table's are
    // built after them, as a thread's start would cost more than they do
    // (far more under Wine), and an import flushes some thirty tables.
    const bool apart = image.record_count >= kRecordsWorthAThread &&
                       std::any_of(image.indexes.begin(), image.indexes.end(),
                                   [](const IndexDef& index) { return !index.primary; });
    auto indexes = std::async(apart ? std::launch::async : std::launch::deferred,
                              [&] { BuildSecondaryIndexFiles(image, sink_noting(index_names)); });
    BuildTableFiles(image, sink_noting(names));
    indexes.get();
  }
  names.insert(names.end(), index_names.begin(), index_names.end());
  const FamilyFileSink sink = sink_noting(names);
  if (const auto val = BuildValidityFile(image)) sink(HeldFile(*val));
  if (image.kept.blob_file) {
    const std::string& bytes = *image.kept.blob_file;
    sink({image.kept.blob_file_name, [&bytes](const format::ByteSink& out) { out(bytes); }});
  }
  for (const auto& f : image.kept.files) sink(HeldFile(f));
  writer.Finish();
  return names;
}

TableImage LoadTableFamily(const std::filesystem::path& db_path) {
  // One listing of the folder for every kind of file the table has.
  return LoadTableFamily(db_path, FamilyFiles(db_path.parent_path(), base::PathUtf8(db_path.filename())));
}

TableImage LoadTableFamily(const std::filesystem::path& db_path,
                           const std::vector<std::filesystem::path>& family) {
  TableImage image = LoadTableImage(db_path, family);
  if (image.Keyed()) {
    SecondaryIndexReading reading = ReadSecondaryIndexDefs(family, image);
    for (auto& index : reading.indexes) image.indexes.push_back(std::move(index));
    for (auto& note : reading.notes) image.notes.push_back(std::move(note));
    if (!OrdersEveryText(CollationOf(image.layout.sort_order_name, image.layout.sort_order)))
      image.kept.index_orders = ReadEngineIndexOrders(family, image);
  } else {
    KeepUnkeyedIndexes(family, image);
  }
  ReadValidityFile(family, image);
  return image;
}

}  // namespace travesa::paradox
