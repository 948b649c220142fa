#pragma once
// The failure of an import that cannot go ahead; the message is the user's
// (UTF-8). The engine's own errors pass through as they are.

#include <stdexcept>

namespace travesa::targetdb {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace travesa::targetdb
