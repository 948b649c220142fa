#pragma once
// An open table held in memory: records in posting order plus the order of
// their keys, sorted lazily, so that n appends cost O(n log n) and the files
// are written whole on Flush.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paradox/key_order.h"
#include "paradox/key_set.h"
#include "paradox/paradox.h"
#include "paradox/table_image.h"

namespace travesa::paradox {

class MemoryTable : public Table {
 public:
  // `on_close` is called last by Close, to let the database forget the table.
  MemoryTable(std::filesystem::path folder, TableImage image, bool read_only,
              std::function<void(MemoryTable*)> on_close);

  const std::string& Name() const override { return state_.file_name; }
  const std::vector<FieldDef>& Fields() const override { return state_.fields; }
  const std::vector<IndexDef>& Indexes() const override { return state_.indexes; }
  int FieldIndex(const std::string& name) const override;
  int CodePage() const override { return state_.layout.code_page; }
  const std::vector<std::string>& Notes() const override { return state_.notes; }

  std::size_t RecordCount() const override { return state_.order.size(); }
  Row Record(std::size_t i) const override;

  void Append(const Row& row) override;
  Row AppendAndRead(const Row& row) override;
  void Post(std::size_t i, Row row) override;
  void Reserve(std::size_t rows) override;

  void AddFields(const std::vector<FieldDef>& fields) override;
  void AddIndex(const IndexDef& index) override;

  void Flush() override;
  void Close() override;

  // The table as it would be written now.
  TableImage Image() const;

  // Transactions: a copy of the contents, taken before the first change
  // (a flush changes none), and a return to it.
  void Snapshot();
  void DropSnapshot();
  void RestoreSnapshot();

 private:
  // The definition as the image brought it (with the record size and
  // auto-increment kept current), plus the rows as they are held open.
  struct State : TableDefinition {
    std::vector<std::size_t> offsets;
    std::size_t blocks_full_at = 0;            // records that fill every block the data file may have
    std::string records;                       // slot s at s * record_size, in posting order
    mutable std::vector<std::uint32_t> order;  // slots; [0, sorted) in key order
    mutable std::size_t sorted = 0;
    KeySet keys;
    bool dirty = false;
  };

  void SetLayout(State& state) const;
  // The image with its records still to be added.
  TableImage ImageWithoutRecords() const;
  // Whether the slots are in key order, as a file holds the records.
  bool StoredInFileOrder() const;
  // Appends the row's record and returns its slot.
  std::uint32_t AppendRecord(const Row& row);
  void SortPending() const;
  std::string_view KeyOf(std::uint32_t slot) const;
  // The records' bytes from offset `at`.
  const std::uint8_t* Bytes(std::size_t at) const;
  std::uint8_t* Bytes(std::size_t at);
  // Writes the row's record (record_size bytes) to `out`, which holds
  // zeros; an edit passes the record it replaces.
  void EncodeRow(const Row& row, const std::uint8_t* old_record, std::uint8_t* out) const;
  Row DecodeRecord(const std::uint8_t* record) const;
  void CheckWritable() const;
  // Copies the contents for the transaction's return, before the first
  // change within it.
  void KeepContentsBeforeChange();
  // Makes the records the .DB held past its header's count rows, before
  // the table is written.
  void AdoptUnlistedRecords();
  // Throws Error when the key must be placed in an order we cannot compute.
  void CheckKeyOrderable() const;
  void CheckKeyDecided(const std::uint8_t* record, std::uint32_t slot) const;
  int AutoIncField() const;

  std::filesystem::path folder_;
  bool read_only_;
  std::size_t listed_records_;  // the rows the .DB's header counted when opened
  std::function<void(MemoryTable*)> on_close_;
  KeyOrder key_order_;
  State state_;
  // The AutoInc column, or -1: a column added later is never one.
  int autoinc_field_ = -1;
  bool in_snapshot_ = false;
  bool dirty_at_snapshot_ = false;
  std::vector<State> snapshot_;  // empty or one state, once changed within the snapshot
  bool written_since_snapshot_ = false;
};

}  // namespace travesa::paradox
