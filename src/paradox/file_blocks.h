#pragma once
// A Paradox file on disk followed along its block chain a window of blocks
// at a time: the checks of format::ReadParadoxFile without holding the file
// whole, for files of tens of megabytes whose records are only looked at
// once (a check) or not at all (an index file whose definition is its
// header).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/file.h"
#include "paradox/paradox_file.h"

namespace travesa::paradox {

class FileBlocks {
 public:
  // Opens the file at `path` and reads its header, naming it `name` in
  // DamagedFile; throws Error(cannot_open) or Error(cannot_read) when the
  // system does not give its bytes.
  FileBlocks(const std::filesystem::path& path, const std::string& name, std::string cannot_open,
             std::string cannot_read);
  ~FileBlocks();
  FileBlocks(const FileBlocks&) = delete;
  FileBlocks& operator=(const FileBlocks&) = delete;

  // The header; after Walk, with the block list too (never the records).
  const format::ParsedFile& Header() const { return header_; }

  // Follows the chain (format::WalkBlockChain), handing `records` each
  // block's records in chain order; returns how many were found.
  std::size_t Walk(const std::function<void(std::string_view records)>& records);

 private:
  const std::uint8_t* BytesAt(std::size_t at);

  std::string name_;
  std::string cannot_read_;
  std::unique_ptr<base::File> file_;
  std::uint64_t size_ = 0;
  format::ParsedFile header_;
  std::string window_;  // the file's bytes from window_at_ on
  std::uint64_t window_at_ = 0;
};

}  // namespace travesa::paradox
