// Support commands on a folder of tables: build the tables of a new database,
// or run every upgrade step on the tables of an older one.

#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "cli/command_registry.h"
#include "cli/messages.h"
#include "cli/synced_folder.h"
#include "targetdb/create_db.h"
#include "targetdb/upgrade_steps.h"

namespace {

namespace fs = std::filesystem;

// Throws when the path is missing or is something other than a folder; a link to a folder passes,
// as is_directory follows links.
void RequireFolder(const fs::path& folder) {
  if (!fs::is_directory(folder))
    throw std::runtime_error(
        travesa::base::WithName(travesa::cli::messages::kNoSuchFolder, travesa::base::PathUtf8(folder)));
}

void NewDatabase(const fs::path& folder) {
  // Makes missing parents too and accepts a folder that exists. It has to come before is_empty,
  // which throws on a path that is not there.
  fs::create_directories(folder);
  // Creation replaces tables of the same name, so never run it over a folder in use.
  if (!fs::is_empty(folder))
    throw std::runtime_error(
        travesa::base::WithName(travesa::cli::messages::kFolderNotEmpty, travesa::base::PathUtf8(folder)));
  travesa::targetdb::CreateTables(folder);
  // Success is printed only after the sync; if that throws, the user does not read that the tables
  // were created.
  travesa::cli::SyncFolder(folder);
  std::cout << travesa::base::WithName(travesa::cli::messages::kTablesCreated,
                                       travesa::base::PathUtf8(folder))
            << '\n';
}

void UpgradeFolder(const fs::path& folder) {
  // Unlike the creation of a new database, an upgrade does not make the folder, so a mistyped path
  // ends here with a message.
  RequireFolder(folder);
  // The qualified name matters: a plain UpgradeFolder(folder) would call this function again
  // without end.
  travesa::targetdb::UpgradeFolder(folder);
  travesa::cli::SyncFolder(folder);
  std::cout << travesa::base::WithName(travesa::cli::messages::kTablesUpgraded,
                                       travesa::base::PathUtf8(folder))
            << '\n';
}

// The command leaves the result untouched, and its failures leave the callback as exceptions.
const travesa::cli::CommandRegistration kNewDb{[](CLI::App& app, travesa::cli::CommandResult&) {
  // The option writes to this string after the lambda has returned, so the callback shares its
  // ownership.
  auto folder = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand("new-db", "Crea las tablas de una base de datos nueva en una carpeta vacía");
  cmd->add_option("FOLDER", *folder, "Carpeta (se crea si no existe)")->required();
  cmd->callback([folder] { NewDatabase(travesa::base::Utf8Path(*folder)); });
}};

const travesa::cli::CommandRegistration kUpgradeFolder{[](CLI::App& app, travesa::cli::CommandResult&) {
  auto folder = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand("upgrade-folder", "Actualiza las tablas de una carpeta al formato 1030.04");
  cmd->add_option("FOLDER", *folder, "Carpeta con las tablas")->required();
  cmd->callback([folder] { UpgradeFolder(travesa::base::Utf8Path(*folder)); });
}};

}  // namespace
