// The derived sort-order tables and the evidence shown for them are what
// tools/derive_sort_orders makes of the sample folders: the program
// reproduces both files byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sample_tables.h"
#include "testing/same_bytes.h"
#include "testing/scratch_dir.h"

namespace travesa::paradox {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class DeriveSortOrders : public test::SampleTablesTest {};

TEST_F(DeriveSortOrders, ReproducesTheCommittedTables) {
  const fs::path tool = fs::path(TRAVESA_BIN_DIR) / "derive_sort_orders";
  ASSERT_TRUE(fs::exists(tool)) << "derive_sort_orders is built with the whole project";
  test::ScratchDir dir;
  const std::string command =
      Quoted(tool) + " --table DBWINUS0 --source " + Quoted(dir / "tables.cpp") + " --doc " +
      Quoted(dir / "sort-orders.md") + " " + Quoted(test::SamplesFolder()) + " " +
      Quoted(test::SamplesFolder().parent_path() / "paradox-samples-more") + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const fs::path source = TRAVESA_SOURCE_DIR;
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "tables.cpp"),
                              test::ReadFile(source / "src/paradox/derived_sort_order_tables.cpp")));
  EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "sort-orders.md"),
                              test::ReadFile(source / "docs/sort-orders.md")));
}

}  // namespace
}  // namespace travesa::paradox
