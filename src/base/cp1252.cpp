#include "base/cp1252.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace travesa::base {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert Windows-1252");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of `in`. At a sequence the target cannot hold, calls
  // skip_invalid(out, rest), which may append a stand-in and returns how many
  // input bytes to pass over; 0 gives up.
  template <typename SkipInvalid>
  bool Run(std::string_view in, std::string& out, SkipInvalid skip_invalid) {
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      const std::size_t skipped = skip_invalid(out, std::string_view(src, src_left));
      if (skipped == 0) return false;
      src += skipped;
      src_left -= skipped;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Bytes in the UTF-8 sequence that `lead` starts; 1 for a byte that starts none.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  Converter converter("UTF-8", "WINDOWS-1252");
  std::string out;
  out.reserve(bytes.size());
  // The five unassigned bytes have no character; show them as U+FFFD.
  converter.Run(bytes, out, [](std::string& o, std::string_view) {
    o += "\xEF\xBF\xBD";
    return std::size_t{1};
  });
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  Converter converter("WINDOWS-1252", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  if (!converter.Run(utf8, out, [](std::string&, std::string_view) { return std::size_t{0}; }))
    return std::nullopt;
  return out;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
  Converter converter("WINDOWS-1252", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  converter.Run(utf8, out, [](std::string& o, std::string_view rest) {
    o += '?';
    return std::min(Utf8SequenceLength(static_cast<unsigned char>(rest.front())), rest.size());
  });
  return out;
}

}  // namespace travesa::base
