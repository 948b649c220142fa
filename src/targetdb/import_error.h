#pragma once
// The failure of an import that cannot go ahead.

#include "targetdb/errors.h"

namespace travesa::targetdb {

class ImportError : public Error {
 public:
  using Error::Error;
};

}  // namespace travesa::targetdb
