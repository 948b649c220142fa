#pragma once
// Moving a database between its file and a working folder through the
// archive component: the workspace's only calls into it. What the archive
// reports while it works (progress, a file it could not handle) goes to the
// caller's callbacks; nothing here talks to the user.

#include <cstddef>
#include <filesystem>
#include <functional>

#include "archive/archive.h"

namespace travesa::workspace {

// Opens db_file for its files and runs `walk` on it (unpacking, listing,
// checking), so that every reader of a database file says the same of one
// file. Throws Error: "No existe el archivo <db_file>" when no file has
// the name, else what the archive reader found (empty, not a database file,
// a folder included, damaged or cut, holding no file); the archive's
// Aborted passes through.
void ReadDatabaseFile(const std::filesystem::path& db_file, const archive::RunCallbacks& callbacks,
                      const std::function<void(archive::DatabaseFile&)>& walk);

// ReadDatabaseFile unpacking db_file into folder.
void UnpackDatabaseFile(const std::filesystem::path& db_file, const std::filesystem::path& folder,
                        const archive::RunCallbacks& callbacks);

// Packs the files of folder (subfolders too) into db_file, replacing a file
// of that name: the caller writes to a name of its own and puts the file in
// place itself. Throws the archive's error, or "Error al escribir <db_file>"
// when a file could not be added; an incomplete db_file is removed.
void PackDatabaseFolder(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                        const archive::RunCallbacks& callbacks);

// How many files packing folder stores.
std::size_t PackableFileCount(const std::filesystem::path& folder);

}  // namespace travesa::workspace
