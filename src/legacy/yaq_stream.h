#pragma once
// The primitive reads of a legacy ".YAQ" stream: little-endian integers,
// length-prefixed strings, six-byte reals, forward skips and collection
// headers. The stream only moves forward and judges nothing it reads; the
// record readers check the tags. A read past the end, or a real too large to
// scale, raises the DamagedRecord error of the record named by the current
// RecordScope.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace travesa::legacy {

class YaqStream {
 public:
  explicit YaqStream(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t ReadByte();
  std::uint16_t ReadWord();
  std::int32_t ReadLong();
  std::string ReadStr();
  // The stored value times 10000, truncated toward zero; positive values
  // above 1e27 read as 0. Divide with FourDecimalsToDouble.
  std::int64_t ReadReal();
  void Skip(std::size_t count);
  // A signed 16-bit element count followed by 4 unused bytes; zero or
  // negative means that no elements follow.
  std::int16_t ReadCollectionHeader();

  std::size_t Remaining() const { return bytes_.size() - position_; }
  // Bytes read so far.
  std::size_t Position() const { return position_; }

  // Names the record being read for the duration of a scope, so that a
  // stream that ends inside it fails with that record's message.
  class RecordScope {
   public:
    RecordScope(YaqStream& stream, std::string_view record) : stream_(stream), outer_(stream.record_) {
      stream_.record_ = record;
    }
    ~RecordScope() { stream_.record_ = outer_; }
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;

   private:
    YaqStream& stream_;
    std::string_view outer_;
  };

  // Reads a tag and fails with the current record's message unless it is
  // `expected`.
  void ExpectTag(std::uint16_t expected);

  [[noreturn]] void Fail() const;

 private:
  const char* Take(std::size_t count);

  std::string_view bytes_;
  std::size_t position_ = 0;
  std::string_view record_ = "KGenral";
};

}  // namespace travesa::legacy
