#pragma once
// The descriptor "DB.def" of a database: an INI file beside the tables
// (Windows-1252 text, CRLF line ends, sections and keys matched without
// regard to case; keys it does not name are kept as they are).

#include <cstdint>
#include <filesystem>

#include "platform/user_locale.h"
#include "targetdb/db_descriptor.h"
#include "workspace/owner_settings.h"

namespace travesa::workspace {

inline constexpr char kDescriptorFileName[] = "DB.def";

// folder's descriptor file: an existing "DB.def" in any letter case, else
// folder/"DB.def".
std::filesystem::path DescriptorPath(const std::filesystem::path& folder);

// Reads folder's descriptor; a missing file, key or unconvertible value
// reads as its default. Texts are cut to 50 characters. A version that does
// not read under the locale's decimal separator is read under the other one.
// Throws workspace::Error when the file exists but cannot be read, or is
// larger than 1 MB.
targetdb::DbDescriptor ReadDescriptorFile(const std::filesystem::path& folder,
                                          const platform::UserLocale& locale);

// Writes the record's keys (Password := the owner code) into folder's
// descriptor, keeping any other key, and flushes the file to disk. Throws
// workspace::Error when it cannot be written.
void WriteDescriptor(const std::filesystem::path& folder, const targetdb::DbDescriptor& info,
                     const OwnerSettings& settings, const platform::UserLocale& locale);

// The descriptor of a new database built for db_file: its name, the user as
// author, today's date in the comment, the current version.
void WriteNewDescriptor(const std::filesystem::path& folder, const std::filesystem::path& db_file,
                        const OwnerSettings& settings, const platform::UserLocale& locale);

// The access rule: a restricted database opens only for its owner.
bool AccessRefused(const targetdb::DbDescriptor& info, const OwnerSettings& settings);

}  // namespace travesa::workspace
