// Derives the sort orders of engine-made Paradox tables from the tables'
// own text indexes. An index lists its keys in the engine's order, so two
// neighbouring keys say which of two bytes sorts first where their texts
// first differ; together such pairs order the bytes of each sort order, and
// the records of a case-insensitive index beside their rows show the byte
// it stores for each byte of the text. Each index is then checked against
// the order derived from all the other indexes of its sort order.
//
//   derive_sort_orders [--table NAME]... [--source FILE] [--doc FILE] FOLDER...
//
// --source writes the tables of the sort orders named by --table as C++
// (src/paradox/derived_sort_order_tables.cpp), --doc the evidence as Markdown
// (docs/sort-orders.md); a summary goes to standard output. The folders are
// read recursively, in name order, so that a run is reproducible.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/whole_file.h"
#include "paradox/paradox_file.h"

namespace {

namespace fs = std::filesystem;
namespace format = travesa::paradox::format;
using Byte = std::uint8_t;

// `low` sorts before `high`.
struct Pair {
  Byte low = 0;
  Byte high = 0;
};

// What one index shows.
struct IndexEvidence {
  std::string name;  // "db/AREACODES.XG0"
  std::string sort_order;
  std::size_t keys = 0;
  std::vector<Pair> pairs;            // neighbouring keys decided by a byte
  std::size_t prefix_pairs = 0;       // decided by a text being the start of the next one
  std::size_t inverted_prefixes = 0;  // a text after a longer one it starts
  std::vector<Pair> stored;           // low: a byte of the row, high: the byte the index stores
  std::bitset<256> seen;              // the bytes of its key texts
};

// How far the evidence of some indexes goes.
struct Derivation {
  std::array<Byte, 256> weight{};  // a rank consistent with every pair; 0 = in no pair
  std::array<Byte, 256> upper{};
  std::array<std::bitset<256>, 256> before{};  // the bytes each byte sorts before, pair by pair
  std::set<Byte> in_cycles;                    // bytes the pairs order both ways
  std::set<Byte> upper_clash;                  // stored as two different bytes
  std::vector<Byte> placed;                    // in weight order
  bool Decides(Byte a, Byte b) const { return before[a][b] || before[b][a]; }
};

std::string SortOrderOf(const format::ParsedFile& file) {
  if (!file.sort_order_name.empty()) return file.sort_order_name;
  return file.sort_order == 0 ? "(none: ascii)" : "(byte " + std::to_string(file.sort_order) + ")";
}

std::string_view Text(std::string_view field) {
  return field.substr(0, std::min(field.find('\0'), field.size()));
}

std::vector<std::size_t> Offsets(const std::vector<format::StoredField>& fields) {
  std::vector<std::size_t> offsets{0};
  for (const auto& f : fields) offsets.push_back(offsets.back() + format::StoredWidth(f));
  return offsets;
}

std::optional<format::ParsedFile> Read(const fs::path& path, std::ostream& notes) {
  const auto bytes = travesa::base::ReadWholeFile(path);
  if (!bytes) {
    notes << "  cannot read " << path.generic_string() << "\n";
    return std::nullopt;
  }
  try {
    return format::ReadParadoxFile(*bytes, path.filename().string());
  } catch (const std::exception& e) {
    notes << "  skipped " << path.generic_string() << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

std::optional<fs::path> TableOf(const fs::path& index) {
  for (const auto& f : fs::directory_iterator(index.parent_path())) {
    if (travesa::base::AsciiLowered(f.path().stem().string()) ==
            travesa::base::AsciiLowered(index.stem().string()) &&
        travesa::base::AsciiLowered(f.path().extension().string()) == ".db")
      return f.path();
  }
  return std::nullopt;
}

// The neighbouring keys of an index (or of a keyed table, whose records
// are in key order), field by field: the first field that differs decides.
void ReadPairs(const format::ParsedFile& file, const std::vector<bool>& descending, IndexEvidence& evidence) {
  const auto offsets = Offsets(file.fields);
  const std::string_view records = file.records;
  for (std::size_t r = 0; r < file.record_count; ++r) {
    for (std::size_t f = 0; f < file.key_field_count; ++f) {
      if (file.fields[f].type != format::StoredType::kAlpha) continue;
      for (char c : Text(records.substr(r * file.record_size + offsets[f], offsets[f + 1] - offsets[f])))
        evidence.seen[static_cast<Byte>(c)] = true;
    }
  }
  for (std::size_t r = 1; r < file.record_count; ++r) {
    const auto before = records.substr((r - 1) * file.record_size, file.record_size);
    const auto after = records.substr(r * file.record_size, file.record_size);
    for (std::size_t f = 0; f < file.key_field_count; ++f) {
      const auto a = before.substr(offsets[f], offsets[f + 1] - offsets[f]);
      const auto b = after.substr(offsets[f], offsets[f + 1] - offsets[f]);
      if (a == b) continue;
      if (file.fields[f].type != format::StoredType::kAlpha) break;
      std::string_view low = Text(a), high = Text(b);
      if (descending[f]) std::swap(low, high);
      const auto [at_low, at_high] = std::mismatch(low.begin(), low.end(), high.begin(), high.end());
      if (at_low == low.end())
        ++evidence.prefix_pairs;
      else if (at_high == high.end())
        ++evidence.inverted_prefixes;
      else
        evidence.pairs.push_back({static_cast<Byte>(*at_low), static_cast<Byte>(*at_high)});
      break;
    }
  }
}

// The bytes a case-insensitive index stores for the bytes of its rows: each
// record ends with its row's primary key.
void ReadStoredBytes(const format::ParsedFile& index, const format::ParsedFile& table,
                     IndexEvidence& evidence) {
  const auto index_offsets = Offsets(index.fields);
  const auto table_offsets = Offsets(table.fields);
  const std::size_t key_size = table_offsets[table.key_field_count];
  const std::size_t m = index.key_field_count - table.key_field_count;
  std::map<std::string_view, std::string_view> row_of_key;
  const std::string_view rows = table.records;
  for (std::size_t r = 0; r < table.record_count; ++r)
    row_of_key.emplace(rows.substr(r * table.record_size, key_size),
                       rows.substr(r * table.record_size, table.record_size));
  const std::string_view records = index.records;
  for (std::size_t i = 0; i < index.record_count; ++i) {
    const auto record = records.substr(i * index.record_size, index.record_size);
    const auto row = row_of_key.find(record.substr(index_offsets[m], key_size));
    if (row == row_of_key.end()) continue;
    for (std::size_t j = 0; j < m; ++j) {
      if (index.fields[j].type != format::StoredType::kAlpha) continue;
      const std::size_t f = (index.field_numbers[j] & ~format::kDescendingField) - 1u;
      if (f >= table.fields.size() || table.fields[f].type != format::StoredType::kAlpha) continue;
      const auto text = Text(row->second.substr(table_offsets[f], table_offsets[f + 1] - table_offsets[f]));
      const auto stored = record.substr(index_offsets[j], index_offsets[j + 1] - index_offsets[j]);
      for (std::size_t c = 0; c < text.size() && c < stored.size(); ++c)
        evidence.stored.push_back({static_cast<Byte>(text[c]), static_cast<Byte>(stored[c])});
    }
  }
}

bool HasAlphaKey(const format::ParsedFile& file) {
  for (std::size_t f = 0; f < file.key_field_count && f < file.fields.size(); ++f)
    if (file.fields[f].type == format::StoredType::kAlpha) return true;
  return false;
}

// Every keyed table and every maintained secondary index with a text key;
// `tables` counts the tables (.DB) of each sort order, with a text key or not.
std::vector<IndexEvidence> ReadEvidence(const std::vector<fs::path>& folders,
                                        std::map<std::string, std::size_t>& tables, std::ostream& notes) {
  std::vector<fs::path> files;
  for (const auto& folder : folders) {
    for (const auto& f : fs::recursive_directory_iterator(folder)) {
      const std::string ext = travesa::base::AsciiLowered(f.path().extension().string());
      if (f.is_regular_file() && (ext == ".db" || (ext.size() >= 3 && ext[1] == 'x')))
        files.push_back(f.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<IndexEvidence> found;
  for (const auto& path : files) {
    const auto file = Read(path, notes);
    if (file &&
        (file->type == format::FileType::kKeyedTable || file->type == format::FileType::kUnkeyedTable))
      ++tables[SortOrderOf(*file)];
    if (!file || !HasAlphaKey(*file)) continue;
    const bool table = file->type == format::FileType::kKeyedTable;
    const bool index =
        file->type == format::FileType::kSecondary || file->type == format::FileType::kSecondaryG;
    if (!table && !index) continue;
    IndexEvidence evidence;
    evidence.name = path.parent_path().filename().generic_string() + "/" + path.filename().generic_string();
    evidence.sort_order = SortOrderOf(*file);
    evidence.keys = file->record_count;
    std::vector<bool> descending(file->key_field_count, false);
    if (index) {
      for (std::size_t j = 0; j < descending.size() && j < file->field_numbers.size(); ++j)
        descending[j] = (file->field_numbers[j] & format::kDescendingField) != 0;
      const auto db = TableOf(path);
      const auto rows = db ? Read(*db, notes) : std::nullopt;
      if ((file->index_flags & 0x01) != 0 && rows && rows->key_field_count <= file->key_field_count)
        ReadStoredBytes(*file, *rows, evidence);
    }
    ReadPairs(*file, descending, evidence);
    found.push_back(std::move(evidence));
  }
  return found;
}

Derivation Derive(const std::vector<const IndexEvidence*>& indexes) {
  Derivation d;
  std::array<std::bitset<256>, 256> reach{};
  std::bitset<256> used;
  for (const auto* index : indexes) {
    for (const Pair& p : index->pairs) {
      reach[p.low][p.high] = true;
      used[p.low] = used[p.high] = true;
    }
  }
  for (int k = 0; k < 256; ++k)
    for (int i = 0; i < 256; ++i)
      if (reach[i][k]) reach[i] |= reach[k];
  for (int b = 0; b < 256; ++b) {
    if (!used[b]) continue;
    if (reach[b][b])
      d.in_cycles.insert(static_cast<Byte>(b));
    else
      d.placed.push_back(static_cast<Byte>(b));
  }
  for (Byte b : d.in_cycles) {
    for (auto& row : reach) row[b] = false;
    reach[b].reset();
  }
  d.before = reach;
  // Ranks in a topological order that takes the lowest byte it can next, so
  // that the ranks follow the code page wherever the evidence allows.
  std::vector<Byte> left = d.placed;
  d.placed.clear();
  while (!left.empty()) {
    const auto next = std::find_if(left.begin(), left.end(), [&](Byte b) {
      return std::none_of(left.begin(), left.end(), [&](Byte a) { return reach[a][b]; });
    });
    d.placed.push_back(*next);
    left.erase(next);
  }
  Byte rank = 0;
  for (Byte b : d.placed) d.weight[b] = ++rank;

  for (const auto* index : indexes) {
    for (const Pair& p : index->stored) {
      if (d.upper_clash.count(p.low)) continue;
      if (d.upper[p.low] != 0 && d.upper[p.low] != p.high) {
        d.upper_clash.insert(p.low);
        d.upper[p.low] = 0;
      } else {
        d.upper[p.low] = p.high;
      }
    }
  }
  return d;
}

std::string Shown(Byte b) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", b);
  if (b == ' ') return std::string(hex) + " (space)";
  if (b >= 0x21 && b < 0x7F && b != '`') return std::string(hex) + " `" + static_cast<char>(b) + "`";
  return hex;
}

struct HeldOut {
  std::size_t agree = 0, contradict = 0, undecided = 0;
  std::size_t stored_agree = 0, stored_contradict = 0, stored_unknown = 0;
};

HeldOut CheckHeldOut(const IndexEvidence& index, const Derivation& others) {
  HeldOut h;
  for (const Pair& p : index.pairs) {
    if (!others.Decides(p.low, p.high))
      ++h.undecided;
    else if (others.before[p.low][p.high])
      ++h.agree;
    else
      ++h.contradict;
  }
  for (const Pair& p : index.stored) {
    if (others.upper[p.low] == 0)
      ++h.stored_unknown;
    else if (others.upper[p.low] == p.high)
      ++h.stored_agree;
    else
      ++h.stored_contradict;
  }
  return h;
}

struct SortOrderReport {
  std::string name;
  std::vector<const IndexEvidence*> indexes;
  Derivation derived;
  std::vector<HeldOut> held_out;  // per index
};

std::vector<SortOrderReport> Report(const std::vector<IndexEvidence>& evidence) {
  std::map<std::string, SortOrderReport> by_name;
  for (const auto& index : evidence) {
    auto& report = by_name[index.sort_order];
    report.name = index.sort_order;
    report.indexes.push_back(&index);
  }
  std::vector<SortOrderReport> reports;
  for (auto& [name, report] : by_name) {
    report.derived = Derive(report.indexes);
    for (const auto* index : report.indexes) {
      std::vector<const IndexEvidence*> others;
      for (const auto* other : report.indexes)
        if (other != index) others.push_back(other);
      report.held_out.push_back(CheckHeldOut(*index, Derive(others)));
    }
    reports.push_back(std::move(report));
  }
  return reports;
}

std::string Identifier(const std::string& sort_order) {
  std::string id = "k";
  for (std::size_t i = 0; i < sort_order.size(); ++i)
    id += i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(sort_order[i])))
                 : static_cast<char>(std::tolower(static_cast<unsigned char>(sort_order[i])));
  return id + "Order";
}

void WriteArray(std::ostream& out, const char* comment, const std::array<Byte, 256>& values) {
  out << "    // " << comment << "\n    {{\n";
  for (int row = 0; row < 256; row += 16) {
    out << "        ";
    for (int b = row; b < row + 16; ++b)
      out << static_cast<int>(values[static_cast<std::size_t>(b)]) << (b + 1 < row + 16 ? ", " : ",");
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", row);
    out << "  // 0x" << hex << "\n";
  }
  out << "    }},\n";
}

void WriteBefore(std::ostream& out, const Derivation& d) {
  out << "    // before: the bytes each byte sorts before, as bits from byte 0\n    {{\n";
  for (int b = 0; b < 256; ++b) {
    const auto& bits = d.before[static_cast<std::size_t>(b)];
    out << "        {";
    for (int word = 0; word < 4; ++word) {
      std::uint64_t value = 0;
      for (int bit = 0; bit < 64; ++bit)
        if (bits[static_cast<std::size_t>(word * 64 + bit)]) value |= std::uint64_t{1} << bit;
      char hex[24];
      std::snprintf(hex, sizeof hex, "0x%016llX", static_cast<unsigned long long>(value));
      out << hex << (word < 3 ? ", " : "");
    }
    out << "},  // " << Shown(static_cast<Byte>(b)) << "\n";
  }
  out << "    }},\n";
}

void WriteSource(std::ostream& out, const std::vector<const SortOrderReport*>& tables) {
  out << "// Written by tools/derive_sort_orders from the engine-made sample tables\n"
         "// (docs/sort-orders.md shows the evidence and how to run it); do not edit.\n\n"
         "#include \"paradox/derived_sort_order.h\"\n\n"
         "namespace travesa::paradox {\n\n"
         "// The tables stay as the program lays them out.\n"
         "// clang-format off\n";
  for (const auto* table : tables) {
    out << "\n// " << table->name << ": " << table->indexes.size() << " text indexes.\n";
    out << "const DerivedSortOrder " << Identifier(table->name) << " = {\n";
    WriteArray(out, "weight", table->derived.weight);
    WriteArray(out, "upper", table->derived.upper);
    WriteBefore(out, table->derived);
    out << "};\n";
  }
  out << "// clang-format on\n\n}  // namespace travesa::paradox\n";
}

std::string ByteList(const std::set<Byte>& bytes) {
  std::string list;
  for (Byte b : bytes) list += (list.empty() ? "" : ", ") + Shown(b);
  return list.empty() ? "none" : list;
}

// "../shared/paradox-samples/" -> "paradox-samples".
std::string FolderName(const std::string& folder) {
  fs::path path = fs::path(folder).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path.filename().generic_string();
}

void WriteDoc(std::ostream& out, const std::vector<SortOrderReport>& reports,
              const std::map<std::string, std::size_t>& tables, const std::vector<std::string>& folders) {
  out << "# Sort orders derived from engine-made indexes\n\n"
         "Written by `tools/derive_sort_orders`; do not edit. Made from the sample folders beside the\n"
         "project (";
  for (std::size_t i = 0; i < folders.size(); ++i)
    out << (i ? ", " : "") << "`" << FolderName(folders[i]) << "`";
  out << ") with\n\n"
         "    build/bin/derive_sort_orders --table DBWINUS0 --source "
         "src/paradox/derived_sort_order_tables.cpp \\\n"
         "        --doc docs/sort-orders.md ../shared/paradox-samples ../shared/paradox-samples-more\n\n"
         "and checked by the test DeriveSortOrders.ReproducesTheCommittedTables.\n\n"
         "Every text index of an engine-made table (and every keyed table, whose records are in key order)\n"
         "lists its keys in the engine's order. Two neighbouring keys whose first differing field is text\n"
         "say which byte sorts first where the texts first differ (a *pair*); a text followed by a longer\n"
         "one it starts says that the shorter text sorts first (a *prefix pair*). The pairs of a sort\n"
         "order give a partial order of its bytes, which a single level of weights holds when no two bytes\n"
         "are ordered both ways; the weights below are one total order that keeps every pair, and two\n"
         "bytes are ordered against each other only where pairs lead from one to the other. A\n"
         "case-insensitive index beside its table shows the byte it stores for each byte of the text.\n"
         "*Held out*: each index checked against the order derived from all the other indexes of its sort "
         "order\n"
         "(agreeing, contradicting, and undecided pairs, where the others do not order the two bytes). A\n"
         "byte in no key of a sort order is not in its table, and a sort order without text indexes has no\n"
         "evidence at all.\n\n"
         "| Sort order | Tables | Text indexes |\n|---|---|---|\n";
  for (const auto& [name, count] : tables) {
    const auto report =
        std::find_if(reports.begin(), reports.end(), [&](const auto& r) { return r.name == name; });
    out << "| " << name << " | " << count << " | " << (report == reports.end() ? 0 : report->indexes.size())
        << " |\n";
  }
  for (const auto& r : reports) {
    const Derivation& d = r.derived;
    std::size_t keys = 0, pairs = 0, prefixes = 0, inverted = 0;
    HeldOut total;
    std::set<Byte> unordered;
    for (const auto* index : r.indexes)
      for (int b = 0; b < 256; ++b)
        if (index->seen[static_cast<std::size_t>(b)] && d.weight[static_cast<std::size_t>(b)] == 0)
          unordered.insert(static_cast<Byte>(b));
    for (std::size_t i = 0; i < r.indexes.size(); ++i) {
      keys += r.indexes[i]->keys;
      pairs += r.indexes[i]->pairs.size();
      prefixes += r.indexes[i]->prefix_pairs;
      inverted += r.indexes[i]->inverted_prefixes;
      total.agree += r.held_out[i].agree;
      total.contradict += r.held_out[i].contradict;
      total.undecided += r.held_out[i].undecided;
      total.stored_agree += r.held_out[i].stored_agree;
      total.stored_contradict += r.held_out[i].stored_contradict;
      total.stored_unknown += r.held_out[i].stored_unknown;
    }
    out << "\n## " << r.name << "\n\n"
        << r.indexes.size() << " text indexes, " << keys << " keys, " << pairs << " pairs, " << prefixes
        << " prefix pairs, " << inverted << " texts after a longer text they start.\n"
        << "Ordered both ways (a single level cannot hold them): " << ByteList(d.in_cycles) << ".\n"
        << "In its keys but in no pair, so not ordered: " << ByteList(unordered) << ".\n"
        << "Stored as two different bytes by case-insensitive indexes: " << ByteList(d.upper_clash) << ".\n"
        << "Held out: " << total.agree << " pairs agree, " << total.contradict << " contradict, "
        << total.undecided << " undecided; stored bytes: " << total.stored_agree << " agree, "
        << total.stored_contradict << " contradict, " << total.stored_unknown << " unknown.\n";
    if (!d.placed.empty())
      out << "\n| Byte | Weight | Pairs | Indexes | Ordered against (of " << d.placed.size() - 1
          << ") |\n|---|---|---|---|---|\n";
    for (Byte b : d.placed) {
      std::size_t with = 0, against = 0;
      std::set<const IndexEvidence*> in;
      for (const auto* index : r.indexes)
        for (const Pair& p : index->pairs)
          if (p.low == b || p.high == b) {
            ++with;
            in.insert(index);
          }
      for (Byte other : d.placed) against += other != b && d.Decides(b, other) ? 1 : 0;
      out << "| " << Shown(b) << " | " << static_cast<int>(d.weight[b]) << " | " << with << " | " << in.size()
          << " | " << against << " |\n";
    }
    std::set<Byte> stored_seen;
    for (int b = 0; b < 256; ++b)
      if (d.upper[static_cast<std::size_t>(b)] != 0) stored_seen.insert(static_cast<Byte>(b));
    if (!stored_seen.empty()) {
      out << "\n| Byte of the row | Stored by a case-insensitive index | Times | Indexes "
             "|\n|---|---|---|---|\n";
      for (Byte b : stored_seen) {
        std::size_t times = 0;
        std::set<const IndexEvidence*> in;
        for (const auto* index : r.indexes)
          for (const Pair& p : index->stored)
            if (p.low == b) {
              ++times;
              in.insert(index);
            }
        out << "| " << Shown(b) << " | " << Shown(d.upper[b]) << " | " << times << " | " << in.size()
            << " |\n";
      }
    }
    out << "\n| Index | Keys | Pairs | Prefix pairs | Held out: agree / contradict / undecided | Stored "
           "bytes held out: agree / contradict / unknown |\n"
        << "|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < r.indexes.size(); ++i) {
      const auto& x = *r.indexes[i];
      const auto& h = r.held_out[i];
      out << "| " << x.name << " | " << x.keys << " | " << x.pairs.size() << " | " << x.prefix_pairs << " | "
          << h.agree << " / " << h.contradict << " / " << h.undecided << " | " << h.stored_agree << " / "
          << h.stored_contradict << " / " << h.stored_unknown << " |\n";
    }
  }
}

int Usage() {
  std::cerr << "usage: derive_sort_orders [--table NAME]... [--source FILE] [--doc FILE] FOLDER...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> tables, folders;
  std::optional<std::string> source, doc;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--table" || arg == "--source" || arg == "--doc") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--table") tables.push_back(value);
      if (arg == "--source") source = value;
      if (arg == "--doc") doc = value;
    } else if (!arg.empty() && arg[0] != '-') {
      folders.push_back(arg);
    } else {
      return Usage();
    }
  }
  if (folders.empty()) return Usage();
  std::vector<fs::path> paths(folders.begin(), folders.end());
  std::map<std::string, std::size_t> tables_per_order;
  const auto evidence = ReadEvidence(paths, tables_per_order, std::cout);
  const auto reports = Report(evidence);
  for (const auto& r : reports) {
    std::cout << r.name << ": " << r.indexes.size() << " indexes, " << r.derived.placed.size()
              << " bytes placed, " << r.derived.in_cycles.size() << " ordered both ways\n";
  }
  std::vector<const SortOrderReport*> chosen;
  for (const auto& name : tables) {
    const auto found =
        std::find_if(reports.begin(), reports.end(), [&](const auto& r) { return r.name == name; });
    if (found == reports.end() || !found->derived.in_cycles.empty()) {
      std::cerr << name << ": no text index of this sort order, or one a single level cannot hold\n";
      return 1;
    }
    chosen.push_back(&*found);
  }
  if (source) {
    std::ofstream out(*source, std::ios::binary);
    WriteSource(out, chosen);
    if (!out) return 1;
  }
  if (doc) {
    std::ofstream out(*doc, std::ios::binary);
    WriteDoc(out, reports, tables_per_order, folders);
    if (!out) return 1;
  }
  return 0;
}
