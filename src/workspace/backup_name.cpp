#include "workspace/backup_name.h"

#include <string>
#include <system_error>

#include "archive/archive.h"
#include "base/ascii.h"
#include "base/file.h"
#include "base/text_cut.h"
#include "base/utf8_path.h"
#include "workspace/side_file_name.h"

namespace travesa::workspace {
namespace fs = std::filesystem;
namespace {

constexpr char kBackupExtension[] = ".bkp";

// The name part up to its last dot ("Granja" of "Granja.qrw", "" of ".QRW").
std::string NameBeforeExtension(const fs::path& file) {
  const std::string name = base::PathUtf8(file.filename());
  return name.substr(0, name.rfind('.'));
}

// `name` and ".bkp" in db_file's folder, the name cut (never inside a
// character) so that the whole fits in a file name.
fs::path WithBackupExtension(const fs::path& db_file, const std::string& name) {
  const std::size_t room = kMaxNameBytes - (sizeof kBackupExtension - 1);
  return db_file.parent_path() / base::Utf8Path(base::CutUtf8ToLength(name, room) + kBackupExtension);
}

// Compared without regard to case: on a system that ignores it, "x.bkp" and
// "X.bkp" are one file.
bool SameBackupName(const fs::path& a, const fs::path& b) {
  return base::EqualsIgnoringAsciiCase(NameBeforeExtension(a), NameBeforeExtension(b));
}

// Another database file of db_file's folder whose backup has the rule's
// name too (the backup itself is none).
fs::path OtherOwner(const fs::path& db_file, const fs::path& rule_name) {
  const std::string backup = base::PathUtf8(rule_name.filename());
  for (const base::FolderEntry& entry : base::FolderEntries(db_file.parent_path())) {
    const fs::path& other = entry.path;
    std::error_code ignored;
    if (!SameBackupName(other, db_file) ||
        base::EqualsIgnoringAsciiCase(base::PathUtf8(other.filename()), backup) ||
        !fs::is_regular_file(base::SystemName(other), ignored) ||
        fs::equivalent(base::SystemName(other), base::SystemName(db_file), ignored))
      continue;
    if (archive::IsDatabaseFile(other)) return other;
  }
  return {};
}

}  // namespace

BackupName BackupNameFor(const fs::path& db_file) {
  const fs::path rule_name = WithBackupExtension(db_file, NameBeforeExtension(db_file));
  const fs::path other = OtherOwner(db_file, rule_name);
  if (other.empty()) return {rule_name, rule_name, {}};
  return {WithBackupExtension(db_file, base::PathUtf8(db_file.filename())), rule_name, other};
}

}  // namespace travesa::workspace
