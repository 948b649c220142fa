#include "paradox/memory_table.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

#include "base/message_text.h"
#include "paradox/blob_file.h"
#include "paradox/field_codec.h"
#include "paradox/messages.h"
#include "paradox/table_family.h"
#include "paradox/table_name.h"
#include "paradox/table_schema.h"

namespace travesa::paradox {
namespace {

// The last number a table can hand out: AppendRecord refuses a row once the counter has reached
// 2147483647.
constexpr std::uint32_t kLargestAutoInc = std::numeric_limits<std::int32_t>::max();

}  // namespace

MemoryTable::MemoryTable(std::filesystem::path folder, TableImage image, bool read_only,
                         std::function<void(MemoryTable*)> on_close)
    : folder_(std::move(folder)),
      read_only_(read_only),
      listed_records_(image.record_count),
      on_close_(std::move(on_close)) {
  // The definition comes over whole; only the records are laid out anew.
  static_cast<TableDefinition&>(state_) = std::move(static_cast<TableDefinition&>(image));
  SetLayout(state_);
  autoinc_field_ = AutoIncField();
  key_order_ = KeyOrder(state_.stored_fields, state_.key_field_count,
                        CollationOf(state_.layout.sort_order_name, state_.layout.sort_order));
  state_.records = std::move(image.records);
  const std::size_t count = image.record_count;
  state_.order.resize(count);
  for (std::uint32_t s = 0; s < count; ++s) state_.order[s] = s;

  // Files written elsewhere may keep a key order of their own; ours is
  // restored lazily. A table in a sort order we cannot compute keeps the
  // order the engine stored, as do two keys the sort order does not decide.
  // A repeated key means the file is not a sound table.
  state_.sorted = count;
  for (std::size_t s = 1; key_order_.CanOrder() && s < count && state_.sorted == count; ++s) {
    const std::uint8_t* record = Bytes(s * state_.record_size);
    const std::uint8_t* before = Bytes((s - 1) * state_.record_size);
    if (key_order_.Decides(record, before) && key_order_.Less(record, before)) {
      state_.sorted = 0;
    }
  }
  if (state_.key_field_count > 0) {
    for (std::uint32_t s = 0; s < count; ++s) {
      if (!state_.keys.Insert(s, [this](std::uint32_t x) { return KeyOf(x); })) {
        throw DamagedFile(base::WithName(messages::kRepeatedPrimaryKey, state_.file_name));
      }
    }
  }
  // The counter must stay above every value handed out, whatever the header
  // says, those of the records it does not count included.
  if (const int a = autoinc_field_; a >= 0) {
    const auto raise_to = [&](const std::uint8_t* record) {
      const Value v = DecodeValue(state_.stored_fields[a], record + state_.offsets[a]);
      if (const auto* n = std::get_if<std::int64_t>(&v); n && *n > 0) {
        state_.auto_increment =
            std::max<std::uint32_t>(state_.auto_increment, static_cast<std::uint32_t>(*n));
      }
    };
    for (std::size_t s = 0; s < count; ++s) raise_to(Bytes(s * state_.record_size));
    const auto* unlisted = reinterpret_cast<const std::uint8_t*>(state_.kept.unlisted_records.data());
    for (std::size_t at = 0; at < state_.kept.unlisted_records.size(); at += state_.record_size)
      raise_to(unlisted + at);
  }
}

void MemoryTable::SetLayout(State& state) const {
  state.offsets.clear();
  std::size_t offset = 0;
  for (const auto& f : state.stored_fields) {
    state.offsets.push_back(offset);
    offset += format::StoredWidth(f);
  }
  state.record_size = offset;
  state.blocks_full_at =
      offset == 0 ? 0 : format::RecordsPerBlock(offset, state.layout.block_size) * format::kMaxBlocks;
}

int MemoryTable::FieldIndex(const std::string& name) const { return FindField(state_.fields, name); }

int MemoryTable::AutoIncField() const {
  for (std::size_t i = 0; i < state_.fields.size(); ++i) {
    if (state_.fields[i].type == FieldType::AutoInc) return static_cast<int>(i);
  }
  return -1;
}

const std::uint8_t* MemoryTable::Bytes(std::size_t at) const {
  return reinterpret_cast<const std::uint8_t*>(state_.records.data()) + at;
}

std::uint8_t* MemoryTable::Bytes(std::size_t at) {
  return reinterpret_cast<std::uint8_t*>(state_.records.data()) + at;
}

std::string_view MemoryTable::KeyOf(std::uint32_t slot) const {
  return {state_.records.data() + slot * state_.record_size, key_order_.KeySize()};
}

void MemoryTable::SortPending() const {
  auto& order = state_.order;
  if (state_.sorted == order.size()) return;
  const auto middle = order.begin() + static_cast<long>(state_.sorted);
  key_order_.Sort(middle, order.end(), Bytes(0), state_.record_size);
  std::inplace_merge(order.begin(), middle, order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return key_order_.Less(Bytes(a * state_.record_size), Bytes(b * state_.record_size));
  });
  state_.sorted = order.size();
}

Row MemoryTable::DecodeRecord(const std::uint8_t* record) const {
  const std::string_view blob_file =
      state_.kept.blob_file ? std::string_view(*state_.kept.blob_file) : std::string_view();
  Row row;
  row.reserve(state_.stored_fields.size());
  for (std::size_t i = 0; i < state_.stored_fields.size(); ++i) {
    const format::StoredField& field = state_.stored_fields[i];
    const std::uint8_t* bytes = record + state_.offsets[i];
    const bool missing =
        state_.kept.blob_file_missing && IsBlobField(field) && format::StoredInBlobFile(field, bytes);
    row.push_back(missing ? Value{} : DecodeValue(field, bytes, blob_file, state_.file_name));
  }
  return row;
}

Row MemoryTable::Record(std::size_t i) const {
  if (i >= state_.order.size()) {
    throw Error(base::WithNames(messages::kNoSuchRow, {state_.file_name, std::to_string(i + 1)}));
  }
  SortPending();
  return DecodeRecord(Bytes(state_.order[i] * state_.record_size));
}

void MemoryTable::CheckWritable() const {
  if (read_only_) throw Error(base::WithName(messages::kTableReadOnly, state_.file_name));
  if (state_.kept.blob_file_missing)
    throw Error(base::WithNames(messages::kBlobFileMissingCannotWrite,
                                {state_.file_name, TableStem(state_.file_name) + ".MB"}));
}

void MemoryTable::CheckKeyOrderable() const {
  if (!key_order_.CanOrder())
    throw Error(base::WithNames(messages::kSortOrderCannotChangeRows,
                                {state_.file_name, state_.layout.sort_order_name}));
}

// In a sort order known only in part, a key takes its place only where the
// order decides it against every other key.
void MemoryTable::CheckKeyDecided(const std::uint8_t* record, std::uint32_t slot) const {
  if (key_order_.DecidesEveryPair()) return;
  for (std::uint32_t other : state_.order) {
    if (other != slot && !key_order_.Decides(record, Bytes(other * state_.record_size)))
      throw Error(base::WithNames(messages::kSortOrderCannotChangeRows,
                                  {state_.file_name, state_.layout.sort_order_name}));
  }
}

void MemoryTable::EncodeRow(const Row& row, const std::uint8_t* old_record, std::uint8_t* record) const {
  if (row.size() != state_.fields.size()) {
    throw Error(base::WithNames(messages::kRowSizeMismatch, {state_.file_name, std::to_string(row.size()),
                                                             std::to_string(state_.fields.size())}));
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    const FieldDef& field = state_.fields[i];
    std::uint8_t* out = record + state_.offsets[i];
    if (field.type == FieldType::AutoInc) {
      // The table hands these out; an edit may only repeat the value it has.
      const std::size_t width = format::StoredWidth(state_.stored_fields[i]);
      if (old_record != nullptr) std::memcpy(out, old_record + state_.offsets[i], width);
      if (!IsNull(row[i]) && (old_record == nullptr || row[i] != DecodeValue(state_.stored_fields[i], out))) {
        throw Error(base::WithNames(messages::kColumnNumberedByTable, {field.name, state_.file_name}));
      }
      continue;
    }
    if (IsKeptAsStored(state_.stored_fields[i].type)) {
      // Values we read but never write (BCD, blobs): an edit keeps the
      // stored bytes, which the row must repeat; a new row leaves them empty.
      const std::size_t width = format::StoredWidth(state_.stored_fields[i]);
      if (old_record != nullptr) std::memcpy(out, old_record + state_.offsets[i], width);
      const std::string_view blob_file =
          state_.kept.blob_file ? std::string_view(*state_.kept.blob_file) : std::string_view();
      const bool unchanged = old_record == nullptr ? IsNull(row[i])
                                                   : row[i] == DecodeValue(state_.stored_fields[i], out,
                                                                           blob_file, state_.file_name);
      if (!unchanged)
        throw Error(base::WithNames(messages::kColumnKeepsItsValues, {field.name, state_.file_name}));
      continue;
    }
    if (field.required && IsNull(row[i])) {
      throw RequiredFieldMissing(
          base::WithNames(messages::kColumnNeedsValue, {field.name, state_.file_name}));
    }
    EncodeValue(row[i], state_.stored_fields[i], out, state_.file_name);
  }
}

void MemoryTable::Append(const Row& row) { AppendRecord(row); }

Row MemoryTable::AppendAndRead(const Row& row) {
  return DecodeRecord(Bytes(AppendRecord(row) * state_.record_size));
}

std::uint32_t MemoryTable::AppendRecord(const Row& row) {
  CheckWritable();
  KeepContentsBeforeChange();
  if (state_.key_field_count > 0) CheckKeyOrderable();
  const std::size_t count = state_.order.size();
  if (count >= state_.blocks_full_at) {
    throw TableFull(base::WithNames(messages::kTableFull, {state_.file_name, messages::kNoMoreBlocks}));
  }
  const int autoinc = autoinc_field_;
  if (autoinc >= 0 && state_.auto_increment >= kLargestAutoInc) {
    throw TableFull(
        base::WithNames(messages::kTableFull, {state_.file_name, messages::kAutoIncrementExhausted}));
  }
  // The record is built in place at the end of the storage and dropped
  // again if the row is refused.
  const auto slot = static_cast<std::uint32_t>(count);
  state_.records.resize((count + 1) * state_.record_size);
  std::uint8_t* record = Bytes(count * state_.record_size);
  bool in_key_order = false;
  try {
    EncodeRow(row, nullptr, record);
    if (autoinc >= 0) {
      for (std::size_t i = 0; i < state_.fields.size(); ++i) {
        if (state_.fields[i].type == FieldType::AutoInc) {
          EncodeValue(std::int64_t{state_.auto_increment + 1}, state_.stored_fields[i],
                      record + state_.offsets[i], state_.file_name);
        }
      }
    }
    if (state_.key_field_count > 0) CheckKeyDecided(record, slot);
    // A row appended in key order, as an import appends, needs neither a
    // probe for a repeated key nor a place in the next sort.
    in_key_order = state_.key_field_count > 0 && state_.sorted == count &&
                   (count == 0 || key_order_.Less(Bytes(state_.order.back() * state_.record_size), record));
    if (in_key_order) {
      state_.keys.InsertAboveAll(slot);
    } else if (state_.key_field_count > 0 &&
               !state_.keys.Insert(slot, [this](std::uint32_t s) { return KeyOf(s); })) {
      throw KeyViolation(base::WithName(messages::kKeyViolation, state_.file_name));
    }
  } catch (...) {
    state_.records.resize(count * state_.record_size);
    throw;
  }
  state_.order.push_back(slot);
  if (state_.key_field_count == 0 || in_key_order) state_.sorted = state_.order.size();
  if (autoinc >= 0) ++state_.auto_increment;
  state_.kept.index_orders.clear();  // the engine's index orders hold for the rows as read
  state_.dirty = true;
  return slot;
}

void MemoryTable::Post(std::size_t i, Row row) {
  CheckWritable();
  KeepContentsBeforeChange();
  if (i >= state_.order.size()) {
    throw Error(base::WithNames(messages::kNoSuchRow, {state_.file_name, std::to_string(i + 1)}));
  }
  SortPending();
  const std::uint32_t slot = state_.order[i];
  std::uint8_t* stored = Bytes(slot * state_.record_size);
  std::vector<std::uint8_t> record(state_.record_size);
  EncodeRow(row, stored, record.data());
  state_.kept.index_orders.clear();  // the engine's index orders hold for the rows as read
  const std::size_t key_size = key_order_.KeySize();
  if (state_.key_field_count == 0 || std::memcmp(stored, record.data(), key_size) == 0) {
    std::memcpy(stored, record.data(), record.size());
    state_.dirty = true;
    return;
  }
  CheckKeyOrderable();
  CheckKeyDecided(record.data(), slot);
  const std::vector<std::uint8_t> old(stored, stored + state_.record_size);
  auto key_of = [this](std::uint32_t s) { return KeyOf(s); };
  state_.keys.Erase(slot, key_of);
  std::memcpy(stored, record.data(), record.size());
  if (!state_.keys.Insert(slot, key_of)) {
    std::memcpy(stored, old.data(), old.size());
    state_.keys.Insert(slot, key_of);
    throw KeyViolation(base::WithName(messages::kKeyViolation, state_.file_name));
  }
  // The row moves to its new place in key order at the next read.
  state_.order.erase(state_.order.begin() + static_cast<long>(i));
  state_.order.push_back(slot);
  state_.sorted = state_.order.size() - 1;
  state_.dirty = true;
}

void MemoryTable::Reserve(std::size_t rows) {
  state_.records.reserve(state_.records.size() + rows * state_.record_size);
  state_.order.reserve(state_.order.size() + rows);
  if (state_.key_field_count > 0) state_.keys.Reserve(rows);
}

void MemoryTable::AddFields(const std::vector<FieldDef>& fields) {
  CheckWritable();
  KeepContentsBeforeChange();
  CheckNewFields(state_.fields, fields, state_.file_name);
  State next = state_;
  for (const auto& f : fields) {
    if (f.type == FieldType::AutoInc) {
      throw Error(base::WithNames(messages::kCannotAddAutoIncColumn, {f.name, state_.file_name}));
    }
    next.fields.push_back(f);
    next.stored_fields.push_back(ToStoredField(f, state_.file_name));
  }
  SetLayout(next);
  if (next.record_size > state_.layout.block_size - format::kBlockHeaderSize) {
    throw TableFull(
        base::WithNames(messages::kTableFull, {state_.file_name, messages::kRecordsWouldNotFitABlock}));
  }
  // Existing rows keep their bytes and get the new columns empty.
  const std::size_t count = state_.order.size();
  next.records.assign(count * next.record_size, '\0');
  for (std::size_t s = 0; s < count; ++s) {
    std::memcpy(&next.records[s * next.record_size], Bytes(s * state_.record_size), state_.record_size);
  }
  std::string& unlisted = next.kept.unlisted_records;
  const std::size_t unlisted_count = unlisted.size() / state_.record_size;
  std::string widened(unlisted_count * next.record_size, '\0');
  for (std::size_t s = 0; s < unlisted_count; ++s)
    unlisted.copy(&widened[s * next.record_size], state_.record_size, s * state_.record_size);
  unlisted = std::move(widened);
  next.dirty = true;
  state_ = std::move(next);
}

void MemoryTable::AddIndex(const IndexDef& index) {
  CheckWritable();
  KeepContentsBeforeChange();
  if (index.primary) throw Error(base::WithName(messages::kCannotAddPrimaryKey, state_.file_name));
  // The engine maintains no index of a table without a key; we write none.
  if (state_.key_field_count == 0)
    throw Error(base::WithNames(messages::kIndexNeedsPrimaryKey, {state_.file_name, index.name}));
  CheckIndex(state_.fields, state_.indexes, index, state_.file_name);
  state_.indexes.push_back(index);
  state_.dirty = true;
}

TableImage MemoryTable::ImageWithoutRecords() const {
  SortPending();
  TableImage image;
  static_cast<TableDefinition&>(image) = state_;
  image.record_count = state_.order.size();
  image.update_time = static_cast<std::uint32_t>(std::time(nullptr));
  return image;
}

bool MemoryTable::StoredInFileOrder() const {
  SortPending();
  const auto& order = state_.order;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != i) return false;
  return true;
}

TableImage MemoryTable::Image() const {
  TableImage image = ImageWithoutRecords();  // the records follow in key order
  image.records.reserve(image.record_count * state_.record_size);
  const auto& order = state_.order;
  for (std::size_t i = 0; i < order.size();) {
    // Records stored one after the other go in one copy: an import appends
    // in key order, so its table is one run.
    std::size_t run = 1;
    while (i + run < order.size() && order[i + run] == order[i] + run) ++run;
    image.records.append(reinterpret_cast<const char*>(Bytes(order[i] * state_.record_size)),
                         run * state_.record_size);
    i += run;
  }
  return image;
}

void MemoryTable::AdoptUnlistedRecords() {
  if (state_.kept.unlisted_records.empty()) return;
  KeepContentsBeforeChange();
  State before = state_;  // a repeated key leaves the table as it was
  try {
    std::string& unlisted = state_.kept.unlisted_records;
    std::vector<std::uint32_t> adopted;
    for (std::size_t at = 0; at < unlisted.size(); at += state_.record_size) {
      const auto slot = static_cast<std::uint32_t>(state_.records.size() / state_.record_size);
      state_.records.append(unlisted, at, state_.record_size);
      if (state_.key_field_count > 0 &&
          !state_.keys.Insert(slot, [this](std::uint32_t x) { return KeyOf(x); }))
        throw DamagedFile(base::WithName(messages::kRepeatedPrimaryKey, state_.file_name));
      adopted.push_back(slot);
    }
    // A table without a key keeps its rows in the order posted: these came
    // before the rows added since it was opened.
    const auto at = state_.key_field_count > 0 ? state_.order.end()
                                               : state_.order.begin() + static_cast<long>(listed_records_);
    state_.order.insert(at, adopted.begin(), adopted.end());
    unlisted.clear();
  } catch (...) {
    state_ = std::move(before);
    throw;
  }
  // The engine's blocks hold them in key order after the others: a table
  // in a sort order we cannot compute keeps that order.
  if (!key_order_.CanOrder()) state_.sorted = state_.order.size();
}

void MemoryTable::Flush() {
  if (read_only_ || !state_.dirty) return;
  AdoptUnlistedRecords();
  if (StoredInFileOrder()) {
    // Rows appended in key order, as an import appends them, are stored as
    // the file holds them: the image borrows them instead of a copy.
    TableImage image = ImageWithoutRecords();
    image.records = std::move(state_.records);
    try {
      WriteFamilyFiles(folder_, image);
    } catch (...) {
      state_.records = std::move(image.records);
      throw;
    }
    state_.records = std::move(image.records);
  } else {
    WriteFamilyFiles(folder_, Image());
  }
  state_.dirty = false;
  if (in_snapshot_) written_since_snapshot_ = true;
}

void MemoryTable::Close() {
  Flush();
  // A local copy is called because on_close_ is destroyed along with the table while the call is
  // still running. If Flush throws, this point is not reached and the table stays open.
  auto on_close = on_close_;
  on_close(this);  // destroys this table
}

void MemoryTable::Snapshot() {
  snapshot_.clear();
  in_snapshot_ = true;
  dirty_at_snapshot_ = state_.dirty;
  written_since_snapshot_ = false;
}

void MemoryTable::KeepContentsBeforeChange() {
  if (in_snapshot_ && snapshot_.empty()) snapshot_.assign(1, state_);
}

void MemoryTable::DropSnapshot() {
  snapshot_.clear();
  in_snapshot_ = false;
}

void MemoryTable::RestoreSnapshot() {
  if (!in_snapshot_) return;
  in_snapshot_ = false;
  if (!snapshot_.empty()) state_ = std::move(snapshot_.front());
  snapshot_.clear();
  state_.dirty = dirty_at_snapshot_;
  // Files written during the transaction go back to the restored contents.
  if (written_since_snapshot_) {
    state_.dirty = true;
    Flush();
  }
}

}  // namespace travesa::paradox
