#include "base/cp1252.h"

#include <iconv.h>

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

  // Converts all of `in`; on a sequence the target cannot hold, calls
  // on_invalid(out) and skips one input byte, or gives up when it returns false.
  template <typename OnInvalid>
  bool Run(std::string_view in, std::string& out, OnInvalid on_invalid) {
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      if (!on_invalid(out)) return false;
      ++src;
      --src_left;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  Converter converter("UTF-8", "WINDOWS-1252");
  std::string out;
  out.reserve(bytes.size());
  // The five unassigned bytes have no character; show them as U+FFFD.
  converter.Run(bytes, out, [](std::string& o) {
    o += "\xEF\xBF\xBD";
    return true;
  });
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  Converter converter("WINDOWS-1252", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  if (!converter.Run(utf8, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
}

}  // namespace travesa::base
