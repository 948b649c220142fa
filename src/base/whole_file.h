#pragma once
// Whole files in memory: the readers parse from memory, and small files
// (tables, descriptors) are written in one go.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace travesa::base {

// The first `max_bytes` bytes of the file (all of a shorter file), or nullopt
// when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// Why ReadWholeFile failed: the file could not be opened, or its bytes could
// not be read.
struct ReadFailure {
  enum class Step { kOpen, kRead };
  Step step;
  std::error_code error;
};

// The same, and on failure `failure` says which step failed and why.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, ReadFailure& failure,
                                         std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// Why WriteWholeFile failed: the file could not be created, or its bytes
// could not be written.
struct WriteFailure {
  enum class Step { kCreate, kWrite };
  Step step;
  std::error_code error;
};

// Creates or truncates `path` (never through a link at that name) and writes
// `bytes`, leaving them to the system's cache: the files of a working folder
// are scratch, and a folder the user keeps is forced to the disk as a whole
// once its work is done (SyncFolderFiles). Callers that replace a file write
// a new name first and rename it over the old one.
std::optional<WriteFailure> WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace travesa::base
