#pragma once
// The Mixit layer: the reader of a Mixit data folder ("NUTRIENT.DAT",
// "FEED.DAT" and the list files NLIST... and ILIST...) into the legacy source
// model. Everything lands in one category, "Importado de Mixit".
//
//   const legacy::SourceModel model = mixit::ReadMixitFolder(folder);  // throws ReadError

#include <filesystem>
#include <stdexcept>

#include "legacy/legacy.h"

namespace travesa::mixit {

// The failure of reading a Mixit folder: a file the reader needs could not be
// opened, and the message names it.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// File names are resolved inside `folder` without regard to letter case; the
// process's working directory is never changed. Only "NUTRIENT.DAT" must be
// there: without "FEED.DAT" there are no ingredients, and unreadable list
// files are passed over.
legacy::SourceModel ReadMixitFolder(const std::filesystem::path& folder);

}  // namespace travesa::mixit
