#include "testing/same_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace travesa::test {
namespace {

// Bytes shown on each side of the first difference.
constexpr std::size_t kContext = 8;

// 64-bit FNV-1a: whether two failures, or two runs, saw the same bytes can
// be told from the messages alone.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::string Summary(std::string_view bytes) {
  std::ostringstream out;
  out << bytes.size() << " bytes, FNV-1a " << std::hex << std::setfill('0') << std::setw(16) << Fnv1a(bytes);
  return out.str();
}

// The bytes of `bytes` from `from` to `at` + kContext, the one at `at`
// bracketed; "(end)" where the bytes stop before that.
std::string Window(std::string_view bytes, std::size_t from, std::size_t at) {
  std::ostringstream out;
  out << std::hex << std::setfill('0');
  const std::size_t to = std::min(bytes.size(), at + kContext);
  for (std::size_t i = from; i < to; ++i) {
    const bool marked = i == at;
    out << (i == from ? "" : " ") << (marked ? "[" : "") << std::setw(2)
        << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << (marked ? "]" : "");
  }
  if (to < at + kContext) out << (to == from ? "" : " ") << "(end)";
  return out.str();
}

}  // namespace

::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  const auto [in_actual, in_expected] =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (in_actual == actual.end() && in_expected == expected.end()) {
    return ::testing::AssertionSuccess() << "the same " << Summary(actual);
  }
  const auto at = static_cast<std::size_t>(in_actual - actual.begin());
  const std::size_t from = at - std::min(at, kContext);
  // One stream: AssertionResult would take each piece, and each
  // manipulator, on a stream of its own.
  std::ostringstream out;
  out << "the bytes differ at offset " << at << " (0x" << std::hex << at << std::dec
      << "); actual: " << Summary(actual) << "; expected: " << Summary(expected) << "\n  actual   from "
      << from << ": " << Window(actual, from, at) << "\n  expected from " << from << ": "
      << Window(expected, from, at);
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace travesa::test
