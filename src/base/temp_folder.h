#pragma once
// A private scratch folder: made fresh under the system's temporary folder,
// readable by its owner only, and removed with all it holds when the object
// goes. Unpacked databases and throw-away tables live in one.

#include <filesystem>
#include <string_view>

namespace travesa::base {

class TempFolder {
 public:
  // Makes "<temporary folder>/<prefix>XXXXXX" with a unique ending. Throws
  // std::system_error when the folder cannot be made.
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace travesa::base
