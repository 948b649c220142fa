#pragma once
// The failures of reading a legacy file, each carrying the message the user
// sees (the texts of messages.h). ReadError is the base of every failure of
// this layer.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/message_text.h"
#include "base/utf8_path.h"
#include "legacy/messages.h"

namespace travesa::legacy {

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file ends inside a record, or holds something else where a record
// belongs; the message names that record, and the file when it is known.
class DamagedRecord : public ReadError {
 public:
  explicit DamagedRecord(std::string_view record)
      : ReadError(base::WithName(messages::kDamagedRecord, record)), record_(record) {}
  DamagedRecord(std::string_view record, const std::filesystem::path& file)
      : ReadError(base::WithNames(messages::kInFile,
                                  {base::WithName(messages::kDamagedRecord, record), base::PathUtf8(file)})),
        record_(record) {}

  const std::string& Record() const { return record_; }

 private:
  std::string record_;
};

// The file could not be opened or read.
class FileNotOpened : public ReadError {
 public:
  explicit FileNotOpened(const std::filesystem::path& file)
      : ReadError(base::WithName(messages::kFileNotOpened, base::PathUtf8(file))) {}
};

}  // namespace travesa::legacy
