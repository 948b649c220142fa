/*
 * Checks a damaged database file, or builds a repaired one from it. Both ways start by salvaging
 * what the archive still holds and writing it to a temporary folder, because the table, schema and
 * descriptor steps work on files. The check gathers findings with a severity, 0 being the worst,
 * and sorts them. The repair mends the folder step by step, tables first and descriptor last,
 * packs it into a new output file and keeps a report along with a flag that tells whether data was
 * lost.
 */
#include "app/database_doctor.h"

#include <algorithm>
#include <system_error>

#include "app/doctor_messages.h"
#include "archive/archive.h"
#include "archive/archive_salvage.h"
#include "base/ascii.h"
#include "base/cp1252.h"
#include "base/message_text.h"
#include "base/temp_folder.h"
#include "base/utf8_path.h"
#include "base/whole_file.h"
#include "paradox/table_repair.h"
#include "targetdb/schema_repair.h"
#include "workspace/descriptor_repair.h"
#include "workspace/errors.h"
#include "workspace/pending_output.h"

namespace travesa::app {

namespace {

namespace fs = std::filesystem;
using archive::ArchiveFault;

constexpr char kFolderPrefix[] = "travesa-doctor-";

// Where a salvaged file goes below `folder`; nothing for a name that would
// leave it.
std::optional<fs::path> PlaceOf(const fs::path& folder, const std::string& stored_name) {
  fs::path place = folder;
  std::string part;
  // Stored names are in code page 1252 with backslashes between parts. The backslash added at the
  // end sends the last part through the same branch as the others: "A\B.DB" becomes A, then B.DB
  // below `folder`.
  const std::string name = base::Cp1252ToUtf8(stored_name) + '\\';
  for (const char c : name) {
    if (c != '\\') {
      part += c;
      continue;
    }
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    place /= base::Utf8Path(part);
    part.clear();
  }
  return place;
}

// Writes the files found whole below `folder`; the names written.
std::vector<std::string> WriteFiles(const archive::SalvagedArchive& salvage, const fs::path& folder) {
  // Entries without a usable place are skipped, and folder entries are created but not listed, so
  // the result counts files alone.
  std::vector<std::string> written;
  for (const auto& file : salvage.files) {
    const auto place = PlaceOf(folder, file.entry.Name);
    if (!place) continue;
    std::error_code ignored;
    if ((file.entry.Flags & archive::EntryFlag::kFolder) != 0) {
      fs::create_directories(*place, ignored);
      continue;
    }
    // An error here needs no handling of its own: without the parent folder the write below fails
    // and throws with the file's path.
    fs::create_directories(place->parent_path(), ignored);
    if (base::WriteWholeFile(*place, file.bytes))
      throw workspace::Error(base::WithName(archive::messages::kFileWriteError, base::PathUtf8(*place)));
    written.push_back(base::Cp1252ToUtf8(file.entry.Name));
  }
  return written;
}

// The .DB files directly in `folder`, by name.
std::vector<std::string> TableFiles(const fs::path& folder) {
  std::vector<std::string> tables;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = base::PathUtf8(entry.path().filename());
    // More than three characters means something stands before ".db"; it also keeps the substr in
    // range.
    if (entry.is_regular_file() && name.size() > 3 &&
        base::EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - 3), ".db"))
      tables.push_back(name);
  }
  // Directory order is unspecified; sorting gives the same report for the same files.
  std::sort(tables.begin(), tables.end());
  return tables;
}

// Severity orders the findings, lowest first, and RepairDatabaseFile takes a 0 from the archive as
// lost data. `kind` is a fixed identifier, `text` the message for the user.
void Add(DoctorCheck& check, int severity, const char* kind, std::string text) {
  check.findings.push_back({severity, kind, std::move(text)});
}

// Turns each salvage fault into one finding. Differing totals get severity 1, as the one kind here
// that does not by itself count as a loss; the others get 0.
void ArchiveFindings(const archive::SalvagedArchive& salvage, DoctorCheck& check) {
  for (const auto& fault : salvage.faults) {
    const std::string at = std::to_string(fault.at);
    switch (fault.kind) {
      case ArchiveFault::Kind::kNoArchive:
        Add(check, 0, "no-archive", messages::kDoctorNoArchive);
        break;
      case ArchiveFault::Kind::kBlockDamaged:
        Add(check, 0, "block-damaged", base::WithName(messages::kDoctorBlockDamaged, at));
        break;
      case ArchiveFault::Kind::kCut:
        Add(check, 0, "cut", base::WithName(messages::kDoctorCut, at));
        break;
      case ArchiveFault::Kind::kFileLost:
        Add(check, 0, "file-lost", base::WithName(messages::kDoctorFileLost, base::Cp1252ToUtf8(fault.name)));
        break;
      case ArchiveFault::Kind::kLostBytes:
        Add(check, 0, "lost-bytes", base::WithName(messages::kDoctorLostBytes, at));
        break;
      case ArchiveFault::Kind::kTotalsDiffer:
        Add(check, 1, "totals-differ", messages::kDoctorTotalsDiffer);
        break;
    }
  }
}

void TableFindings(const paradox::TableRepair& table, DoctorCheck& check) {
  // An unreadable table gives this single finding; its other lists are not looked at.
  if (!table.readable) {
    Add(check, 0, "table-unreadable", base::WithName(messages::kDoctorTableUnreadable, table.table));
    return;
  }
  for (const auto& where : table.lost_where)
    Add(check, 0, "records-lost", base::WithNames(messages::kDoctorTableLostAt, {table.table, where}));
  for (const auto& damage : table.damage)
    Add(check, 1, "table-damaged", base::WithName(messages::kDoctorTableDamaged, damage));
  for (const auto& note : table.notes)
    Add(check, 2, "table-note", base::WithName(messages::kDoctorTableNote, note));
}

// The conditions are tested one by one, so a descriptor can give more than one finding.
void DescriptorFindings(const workspace::DescriptorCheck& descriptor, DoctorCheck& check) {
  if (descriptor.missing) Add(check, 1, "descriptor-missing", messages::kDoctorDescriptorMissing);
  if (descriptor.no_version) Add(check, 2, "descriptor-no-version", messages::kDoctorNoVersion);
  if (descriptor.unknown_version)
    Add(check, 2, "descriptor-unknown-version",
        base::WithName(messages::kDoctorUnknownVersion, std::to_string(descriptor.version)));
}

// The findings of a folder of salvaged files.
void FolderFindings(const fs::path& folder, const platform::UserLocale& locale, DoctorCheck& check) {
  // Tables are only checked here; the repair calls RepairTableFamily on the same list instead.
  for (const auto& table : TableFiles(folder)) TableFindings(paradox::CheckTableFamily(folder, table), check);
  for (const auto& missing : targetdb::MissingQuorelTables(folder))
    Add(check, 1, "table-missing", base::WithName(messages::kDoctorTableMissing, missing));
  for (const auto& missing : targetdb::MissingSchemaIndexes(folder))
    Add(check, 2, "index-missing",
        base::WithNames(messages::kDoctorIndexMissing, {missing.table, missing.index}));
  DescriptorFindings(workspace::CheckDescriptor(folder, locale), check);
}

// Removes the files that share the table's name whatever their extension: for "ORDERS.DB" also
// "orders.px", but not "ORDERS2.DB". The name must end in a three-character extension, as those
// from TableFiles do.
void RemoveFamily(const fs::path& folder, const std::string& table) {
  const std::string stem = table.substr(0, table.size() - 3);
  std::error_code error;
  // Paths are collected first and removed afterwards, since it is unspecified whether a running
  // directory iterator notices removed entries.
  std::vector<fs::path> family;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = base::PathUtf8(entry.path().filename());
    // The last dot splits the name, so "A.B.DB" has the stem "A.B"; names without a dot are left
    // alone.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && base::EqualsIgnoringAsciiCase(name.substr(0, dot), stem))
      family.push_back(entry.path());
  }
  for (const auto& path : family) fs::remove(path, error);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

DoctorCheck CheckDatabaseFile(const fs::path& file, const platform::UserLocale& locale) {
  const archive::SalvagedArchive salvage = archive::SalvageDatabaseFile(file);
  DoctorCheck check;
  ArchiveFindings(salvage, check);
  // With nothing salvaged, the archive's faults are the whole answer; checking an empty folder
  // would only bury them under missing tables.
  if (!salvage.files.empty()) {
    const base::TempFolder folder(kFolderPrefix);
    WriteFiles(salvage, folder.path());
    FolderFindings(folder.path(), locale, check);
  }
  // A stable sort keeps findings of equal severity in the order they were found: archive, tables,
  // missing tables, missing indexes, descriptor.
  std::stable_sort(check.findings.begin(), check.findings.end(),
                   [](const DoctorFinding& a, const DoctorFinding& b) { return a.severity < b.severity; });
  return check;
}

DoctorRepair RepairDatabaseFile(const fs::path& file, const fs::path& output,
                                const workspace::OwnerSettings& settings,
                                const platform::UserLocale& locale) {
  std::error_code error;
  // symlink_status looks at the link itself, so even a link to nothing counts as an existing
  // output. Testing this first avoids a long salvage that could not be stored.
  if (fs::exists(fs::symlink_status(output, error)))
    throw workspace::Error(base::WithName(messages::kRepairOutputExists, base::PathUtf8(output)));
  const archive::SalvagedArchive salvage = archive::SalvageDatabaseFile(file);
  // Without this stop the steps below would start from an empty folder and could pass off a
  // database of empty tables as a repair.
  if (salvage.files.empty()) throw archive::Error(messages::kDoctorNoArchive);
  DoctorRepair repair;
  // Borrows the check's wording for the report; the collected findings are not returned.
  DoctorCheck archive_check;
  ArchiveFindings(salvage, archive_check);
  for (const auto& finding : archive_check.findings) {
    repair.report.push_back(finding.text);
    repair.lost = repair.lost || finding.severity == 0;
  }
  const base::TempFolder work(kFolderPrefix);
  const fs::path& folder = work.path();
  const std::vector<std::string> recovered = WriteFiles(salvage, folder);
  repair.report.push_back(base::WithName(messages::kRepairFilesRecovered, std::to_string(recovered.size())));
  for (const auto& fault : salvage.faults)
    if (fault.kind == ArchiveFault::Kind::kFileLost)
      repair.report.push_back(base::WithName(messages::kRepairFileLost, base::Cp1252ToUtf8(fault.name)));

  std::vector<std::string> made_empty;
  for (const auto& name : TableFiles(folder)) {
    const paradox::TableRepair table = paradox::RepairTableFamily(folder, name);
    // Removing the whole family lets the search for missing tables below find this one absent, so
    // that it is made again, empty.
    if (!table.readable) {
      RemoveFamily(folder, name);
      repair.lost = true;
      repair.report.push_back(base::WithName(messages::kRepairTableLost, name));
      continue;
    }
    // Either sign is enough: a count of lost records, or a place where some were lost.
    repair.lost = repair.lost || table.records_lost > 0 || !table.lost_where.empty();
    repair.report.push_back(
        base::WithNames(messages::kRepairTableLine,
                        {name, std::to_string(table.records_kept), std::to_string(table.records_lost)}));
    for (const auto& where : table.lost_where)
      repair.report.push_back(base::WithName(messages::kRepairLostAt, where));
    if (!table.indexes_rebuilt.empty())
      repair.report.push_back(base::WithName(messages::kRepairIndexesRebuilt, Joined(table.indexes_rebuilt)));
  }
  // The list is taken before the tables are made, because afterwards it would be empty and the
  // report could not name them. A table made empty counts as lost data.
  const std::vector<std::string> missing = targetdb::MissingQuorelTables(folder);
  targetdb::CreateMissingTables(folder, missing);
  for (const auto& name : missing) {
    repair.lost = true;
    repair.report.push_back(base::WithName(messages::kRepairTableMadeEmpty, name));
  }
  // Comes after the missing tables are made, so their indexes are looked at too. An added index
  // does not set the lost flag, as it is derived from records that are still there.
  const std::vector<targetdb::MissingIndex> missing_indexes = targetdb::MissingSchemaIndexes(folder);
  targetdb::AddMissingIndexes(folder, missing_indexes);
  for (const auto& index : missing_indexes)
    repair.report.push_back(base::WithNames(messages::kRepairIndexAdded, {index.table, index.index}));
  const workspace::DescriptorCheck descriptor = workspace::CheckDescriptor(folder, locale);
  // A sound descriptor is kept as it was salvaged. Otherwise it is rebuilt from the layout of the
  // tables, which is why the tables must be complete by now.
  if (!descriptor.Sound()) {
    DoctorCheck said;
    DescriptorFindings(descriptor, said);
    workspace::RebuildDescriptor(folder, output, targetdb::LayoutOfTables(folder), settings, locale);
    // One report line for each reason the descriptor had to be rebuilt.
    for (const auto& finding : said.findings)
      repair.report.push_back(base::WithName(messages::kRepairDescriptorRebuilt, finding.text));
  }

  // The order of the three calls matters: an exception from Pack or Verify leaves the function
  // before PutInPlace is reached, and no report is returned.
  workspace::PendingOutput pending(output);
  pending.Pack(folder, archive::RunCallbacks{});
  pending.Verify(folder, 0);
  pending.PutInPlace({}, [] {});
  repair.report.push_back(base::WithName(messages::kRepairWritten, base::PathUtf8(output)));
  // The verdict closes the report. The flag gathers archive faults of severity 0, unreadable
  // tables, lost records and tables made empty.
  repair.report.push_back(repair.lost ? messages::kRepairSomethingLost : messages::kRepairNothingLost);
  return repair;
}

}  // namespace travesa::app
