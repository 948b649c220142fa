#include "app/database_view.h"

#include <utility>

#include "app/archive_threads.h"
#include "app/failed_file_question.h"
#include "app/messages.h"
#include "base/ascii.h"
#include "base/message_text.h"
#include "base/temp_folder.h"
#include "base/utf8_path.h"
#include "targetdb/schema.h"
#include "workspace/packing.h"
#include "workspace/workspace.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

base::TempFolder MakePrivateFolder() try {
  return base::TempFolder("travesa-view-");
} catch (const std::system_error&) {
  throw std::runtime_error(kNoViewFolder);
}

bool IsTableFile(const fs::path& file) {
  return base::EqualsIgnoringAsciiCase(base::PathUtf8(file.extension()), ".db");
}

// The file's failed files get the archive's question alone, as a plain
// unpacking does; a folder is no file to view.
void Unpack(const fs::path& db_file, const fs::path& folder, app::Ui& ui) {
  FailedFileQuestion question(ui, ErrorBox::kNotShown);
  archive::RunCallbacks callbacks = question.Callbacks();
  callbacks.threads = ArchiveThreadsSetting();
  workspace::UnpackDatabaseFile(db_file, folder, callbacks, workspace::FolderGiven::kNoSuchFile);
}

}  // namespace

DatabaseView::DatabaseView(const fs::path& db_file, app::Ui& ui, const platform::UserLocale& locale)
    : folder_(MakePrivateFolder()) {
  Unpack(db_file, folder_.path(), ui);
  info_ = workspace::ReadDescriptorFile(folder_.path(), locale);
  db_.Open(folder_.path(), true);
}

// The tables close before the folder that holds them goes.
DatabaseView::~DatabaseView() { db_.Close(); }

std::vector<std::string> DatabaseView::TableNames() const {
  std::vector<std::string> present;
  for (const auto& entry : fs::directory_iterator(folder_.path()))
    if (entry.is_regular_file() && IsTableFile(entry.path()))
      present.push_back(base::PathUtf8(entry.path().filename()));
  return targetdb::InDisplayOrder(std::move(present));
}

const paradox::Table& DatabaseView::Table(const std::string& name) {
  if (!db_.TableExists(name)) throw paradox::TableNotFound(base::WithName(kNoSuchTable, name));
  return db_.OpenTable(name);
}

}  // namespace travesa::app
