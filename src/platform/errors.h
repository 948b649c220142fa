#pragma once
// The platform layer's errors: a host service that failed, in the system's
// words. Nothing here is shown to the user.

#include <stdexcept>

namespace travesa::platform {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace travesa::platform
