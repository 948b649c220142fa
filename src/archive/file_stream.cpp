#include "archive/file_stream.h"

#include <cerrno>
#include <filesystem>

#include "archive/errors.h"
#include "archive/messages.h"
#include "base/utf8_path.h"

namespace travesa::archive {

std::unique_ptr<FileStream> FileStream::Open(const std::string& path, Mode mode) {
  std::error_code error;
  auto file = base::File::Open(base::Utf8Path(path),
                               mode == Mode::Create ? base::File::Mode::kCreate : base::File::Mode::kRead, error);
  if (!file) return nullptr;
  return std::unique_ptr<FileStream>(new FileStream(std::move(file)));
}

bool FileStream::ReadExact(void* data, std::size_t size) {
  if (!file_->ReadExactAt(position_, data, size)) return false;
  position_ += static_cast<std::int64_t>(size);
  return true;
}

bool FileStream::Write(const void* data, std::size_t size) {
  if (!file_->WriteAt(position_, data, size)) return false;
  position_ += static_cast<std::int64_t>(size);
  return true;
}

void CreateParentFolders(const std::string& path) {
  const std::filesystem::path folder = base::Utf8Path(path).parent_path();
  if (folder.empty()) throw Error(messages::kCannotCreateDir);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

std::unique_ptr<FileStream> CreateFile(const std::string& path) {
  auto stream = FileStream::Open(path, FileStream::Mode::Create);
  if (!stream) throw Error(messages::WithName(messages::kCannotCreateFile, path));
  return stream;
}

}  // namespace travesa::archive
