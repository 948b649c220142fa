#pragma once
// A file with a position and exact reads and writes; the archive layer's
// only way to the bytes of a file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "base/file.h"

namespace travesa::archive {

class FileStream {
 public:
  enum class Mode {
    Create,  // create or truncate, read and write; never through a link
    Read     // existing file, read only
  };

  // nullptr when the file (a UTF-8 name) cannot be opened in that mode;
  // `error` says why.
  static std::unique_ptr<FileStream> Open(const std::string& path, Mode mode, std::error_code& error);
  static std::unique_ptr<FileStream> Open(const std::string& path, Mode mode);
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // False when fewer than `size` bytes could be read.
  bool ReadExact(void* data, std::size_t size);
  // The same at `position`, leaving Position() alone; safe from several
  // threads at once.
  bool ReadExactAt(std::int64_t position, void* data, std::size_t size) const;
  // False when not every byte could be written (disk full, I/O error);
  // WriteError() then says why.
  bool Write(const void* data, std::size_t size);
  const std::error_code& WriteError() const { return write_error_; }
  void Seek(std::int64_t position) { position_ = position; }
  std::int64_t Position() const { return position_; }
  std::int64_t Size() const { return file_->Size(); }
  base::File& File() { return *file_; }

 private:
  explicit FileStream(std::unique_ptr<base::File> file) : file_(std::move(file)) {}
  std::unique_ptr<base::File> file_;
  std::int64_t position_ = 0;
  std::error_code write_error_;
};

// Creates the folders above `path`; failures surface when the file is
// created. Throws Error for a bare name, which has no folder to go in.
void CreateParentFolders(const std::string& path);
// Creates or truncates `path` for reading and writing, never through a
// link; throws FileRefused ("Can not create <path>: <cause>").
std::unique_ptr<FileStream> CreateFile(const std::string& path);
// Opens an existing `path` to read; throws FileRefused ("Can not open
// <path>: <cause>").
std::unique_ptr<FileStream> OpenFile(const std::string& path);
// Throws FileRefused: "Error al escribir <path>: <cause>" with the stream's
// WriteError().
[[noreturn]] void ThrowWriteError(const FileStream& stream, const std::string& path);

}  // namespace travesa::archive
