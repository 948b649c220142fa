#pragma once
// Who is working, as the product family's system options say it. This
// program never loads those options, so every job runs with the defaults
// below; the tests give other values.

#include <cstdint>
#include <string>

namespace travesa::workspace {

struct OwnerSettings {
  std::string user_name;        // written as Autor of a new database
  std::int32_t owner_code = 0;  // written as Password; compared with it on open
  bool read_only = false;       // open the tables read-only
};

}  // namespace travesa::workspace
