#pragma once
// The errors of the target-database layer, each carrying the user's message
// (UTF-8). The engine's own errors (paradox::Error) pass through as they are.

#include <stdexcept>

namespace travesa::targetdb {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace travesa::targetdb
