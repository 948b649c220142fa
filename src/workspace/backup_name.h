#pragma once
// The name of the backup a save keeps of the file it replaces. By the
// extension rule it is the file's name up to its last dot, then ".bkp":
// "Granja.qrw" gives "Granja.bkp", and ".QRW" (a Mixit folder typed with a
// final separator) gives ".bkp". Two database files of a folder that differ
// only in their extension ("X.QRW" and "X.QRV") share that name, so while
// another one is there the backup of either is named after its whole name
// ("X.QRV.bkp"): replacing one never moves the other's backup. A name too
// long for ".bkp" is cut to leave room for it.

#include <filesystem>

namespace travesa::workspace {

struct BackupName {
  std::filesystem::path path;
  // The name by the rule, and the other database file that has it too
  // (empty when the rule's name is the backup's).
  std::filesystem::path rule_name;
  std::filesystem::path shared_with;
};

BackupName BackupNameFor(const std::filesystem::path& db_file);

}  // namespace travesa::workspace
