#pragma once
// Moving a database between its file and a working folder through the
// archive component: the workspace's only calls into it. What the archive
// reports while it works (progress, a file it could not handle) goes to the
// caller's callbacks; nothing here talks to the user.

#include <cstddef>
#include <filesystem>

#include "archive/archive.h"

namespace travesa::workspace {

// What a folder given as the database file is said to be: opening a
// database calls it no database file, viewing one calls it missing.
enum class FolderGiven { kNotADatabaseFile, kNoSuchFile };

// Unpacks db_file into folder. Throws Error: "No existe el archivo
// <db_file>" when it is missing, else what the archive reader found (empty,
// not a database file, damaged or cut, holding no file); the archive's
// Aborted passes through.
void UnpackDatabaseFile(const std::filesystem::path& db_file, const std::filesystem::path& folder,
                        const archive::RunCallbacks& callbacks,
                        FolderGiven folder_given = FolderGiven::kNotADatabaseFile);

// Packs the files of folder (subfolders too) into db_file, replacing a file
// of that name: the caller writes to a name of its own and puts the file in
// place itself. Throws the archive's error, or "Error al escribir <db_file>"
// when a file could not be added; an incomplete db_file is removed.
void PackDatabaseFolder(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                        const archive::RunCallbacks& callbacks);

// How many files packing folder stores.
std::size_t PackableFileCount(const std::filesystem::path& folder);

}  // namespace travesa::workspace
