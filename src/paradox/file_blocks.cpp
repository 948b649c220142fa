#include "paradox/file_blocks.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "paradox/paradox.h"

namespace travesa::paradox {
namespace {

// Blocks are read this many bytes at a time (a block at least): a few
// hundred blocks per read, in a buffer that is reused.
constexpr std::size_t kWindowBytes = std::size_t{1} << 20;

}  // namespace

FileBlocks::FileBlocks(const std::filesystem::path& path, const std::string& name, std::string cannot_open,
                       std::string cannot_read)
    : name_(name), cannot_read_(std::move(cannot_read)) {
  std::error_code error;
  file_ = base::File::Open(path, base::File::Mode::kRead, error);
  // A folder of the name opens but gives no bytes, as a file that fails to read.
  if (!file_) throw Error(error == std::errc::is_a_directory ? cannot_read_ : cannot_open);
  size_ = static_cast<std::uint64_t>(file_->Size());
  window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, format::kLargestHeaderRead)));
  if (!file_->ReadExactAt(0, window_.data(), window_.size())) throw Error(cannot_read_);
  header_ = format::ReadParadoxHeader(window_, size_, name_);
}

FileBlocks::~FileBlocks() = default;

std::size_t FileBlocks::Walk(const std::function<void(std::string_view records)>& records) {
  return format::WalkBlockChain(
      header_, size_, name_, [this](std::size_t at) { return BytesAt(at); }, records);
}

const std::uint8_t* FileBlocks::BytesAt(std::size_t at) {
  const std::uint64_t wanted = std::min<std::uint64_t>(header_.block_size, size_ - at);
  if (at < window_at_ || at + wanted > window_at_ + window_.size()) {
    window_.resize(static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max(kWindowBytes, header_.block_size), size_ - at)));
    if (!file_->ReadExactAt(static_cast<std::int64_t>(at), window_.data(), window_.size()))
      throw Error(cannot_read_);
    window_at_ = at;
  }
  return reinterpret_cast<const std::uint8_t*>(window_.data()) + (at - window_at_);
}

}  // namespace travesa::paradox
