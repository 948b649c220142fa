// The index files we build for an engine-made table, compared with the index
// files the engine itself wrote for the same rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "paradox/family_files.h"
#include "paradox/header_offsets.h"
#include "paradox/secondary_index.h"
#include "sample_tables.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

using test::Sample;

// The files of an engine-made table's family.
std::vector<std::filesystem::path> SampleFamily(const std::string& db) {
  return FamilyFiles(Sample(db).parent_path(), Sample(db).filename().string());
}

// The image of an engine-made table, read without converting its fields
// (the samples hold memo fields our tables never use).
TableImage SampleImage(const std::filesystem::path& db_path) {
  const auto file = format::ReadParadoxFile(test::ReadFile(db_path), db_path.filename().string());
  TableImage image;
  image.file_name = db_path.filename().string();
  image.stored_fields = file.fields;
  for (const auto& f : file.fields) image.fields.push_back(FieldDef{f.name, FieldType::Integer, 0, false});
  image.key_field_count = file.key_field_count;
  image.record_size = file.record_size;
  image.record_count = file.record_count;
  image.records = file.records;
  image.counters = file.counters;
  image.auto_increment = file.auto_increment;
  image.update_time = file.update_time;
  IndexDef primary;
  primary.primary = true;
  image.indexes.push_back(primary);
  return image;
}

// The highest field number + 1 that a file's data header records.
unsigned HighestFieldNumber(const std::string& bytes) {
  return base::GetU16LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) +
                        format::header::kHighestFieldNumberAt);
}

std::vector<format::IndexEntry> TreeEntries(const std::string& bytes) {
  const auto tree = format::ReadParadoxFile(bytes, "tree");
  return format::ReadIndexEntries(tree, "tree");
}

class SecondaryIndexSamples : public test::SampleTablesTest {};

TEST_F(SecondaryIndexSamples, OurIndexFilesMatchTheEngineFamilies) {
  const struct {
    const char* db;
    std::vector<const char*> index_files;  // .X, .Y pairs in declaration order
  } families[] = {
      {"db/CUSTOMER.DB", {"db/CUSTOMER.X06", "db/CUSTOMER.Y06"}},  // Alpha, level 7
      {"joins/C.DB", {"joins/C.X02", "joins/C.Y02", "joins/C.X03", "joins/C.Y03"}},
      {"joins/fk4.db", {"joins/fk4.XG0", "joins/fk4.YG0"}},  // composite, named, empty values
  };
  for (const auto& family : families) {
    SCOPED_TRACE(family.db);
    TableImage image = SampleImage(Sample(family.db));
    // Our reader finds the index definitions the engine wrote...
    for (IndexDef& index : ReadSecondaryIndexDefs(SampleFamily(family.db), image).indexes)
      image.indexes.push_back(index);
    const auto layouts = PlanSecondaryIndexes(image);
    std::vector<FamilyFile> built;
    BuildSecondaryIndexFiles(image, [&built](const BuiltFile& file) { built.push_back(Collected(file)); });
    ASSERT_EQ(built.size(), family.index_files.size());
    ASSERT_EQ(layouts.size() * 2, built.size());

    for (std::size_t i = 0; i < layouts.size(); ++i) {
      const std::filesystem::path sample_x = Sample(family.index_files[2 * i]);
      const std::filesystem::path sample_y = Sample(family.index_files[2 * i + 1]);
      SCOPED_TRACE(sample_x.filename().string());
      // ...and plans the same files for them...
      EXPECT_EQ(layouts[i].data_extension, sample_x.extension().string().substr(1));
      EXPECT_EQ(layouts[i].tree_extension, sample_y.extension().string().substr(1));

      // ...whose structure and records are the engine's.
      const auto engine = format::ReadParadoxFile(test::ReadFile(sample_x), "sample");
      const auto ours = format::ReadParadoxFile(built[2 * i].bytes, "ours");
      EXPECT_EQ(ours.type, engine.type);
      EXPECT_EQ(ours.fields, engine.fields);
      EXPECT_EQ(ours.key_field_count, engine.key_field_count);
      EXPECT_EQ(ours.index_field_number, engine.index_field_number);
      EXPECT_EQ(ours.field_numbers, engine.field_numbers);
      EXPECT_EQ(ours.index_name, engine.index_name);
      EXPECT_EQ(ours.record_count, engine.record_count);
      EXPECT_TRUE(test::SameBytes(ours.records, engine.records));  // same order, same Blk Num
      // One past the highest field number listed, whatever the index field.
      EXPECT_EQ(HighestFieldNumber(built[2 * i].bytes), HighestFieldNumber(test::ReadFile(sample_x)));
      EXPECT_EQ(ours.counters.change_count2, image.counters.change_count2);
      EXPECT_EQ(ours.counters.table_change_count, image.counters.change_count1);

      const auto engine_tree = format::ReadParadoxFile(test::ReadFile(sample_y), "sample");
      const auto our_tree = format::ReadParadoxFile(built[2 * i + 1].bytes, "ours");
      EXPECT_EQ(our_tree.type, engine_tree.type);
      EXPECT_EQ(our_tree.key_field_count, engine_tree.key_field_count);
      EXPECT_EQ(our_tree.counters.indexed_file_change_count, ours.counters.change_count1);
      const auto engine_entries = TreeEntries(test::ReadFile(sample_y));
      const auto our_entries = TreeEntries(built[2 * i + 1].bytes);
      ASSERT_EQ(our_entries.size(), engine_entries.size());
      for (std::size_t e = 0; e < our_entries.size(); ++e) {
        EXPECT_EQ(our_entries[e].key, engine_entries[e].key);
        EXPECT_EQ(our_entries[e].child_block, engine_entries[e].child_block);
        EXPECT_EQ(our_entries[e].count, engine_entries[e].count);
      }
    }
  }
}

TEST_F(SecondaryIndexSamples, ReadsTheOptionsOfNamedIndexes) {
  const struct {
    const char* db;
    IndexDef expected;
  } cases[] = {
      {"joins/fk4.db", {"reference", {"FK1", "FK"}, false, false, false, false}},
      {"db/AREACODES.DB", {"ste", {"State"}, false, false, false, true}},
  };
  for (const auto& c : cases) {
    const TableImage image = SampleImage(Sample(c.db));
    const auto indexes = ReadSecondaryIndexDefs(SampleFamily(c.db), image).indexes;
    ASSERT_EQ(indexes.size(), 1u) << c.db;
    EXPECT_EQ(indexes[0].name, c.expected.name);
    EXPECT_EQ(indexes[0].fields, c.expected.fields);
    EXPECT_EQ(indexes[0].descending, c.expected.descending);
    EXPECT_EQ(indexes[0].case_insensitive, c.expected.case_insensitive);
  }
}

}  // namespace
}  // namespace travesa::paradox
