#pragma once
// The files of one extraction, written first into a private folder inside
// the destination and moved into their places only once the whole archive
// went through. A database file's inner archive is read as it is inflated,
// so damage near its end is met after earlier files were written; staged,
// such a failure leaves the destination as it was (files of the same name
// there included). An interrupting signal removes the private folder too.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/stored_names.h"
#include "base/interrupt_cleanup.h"

namespace travesa::archive {

class StagedFolder {
 public:
  // Makes `destination` when missing, and the private folder in it. Throws
  // Error when either cannot be made.
  explicit StagedFolder(const std::filesystem::path& destination);
  // Without a Commit: removes the private folder with what it holds, and
  // the destination when this made it.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Where an entry of this stored name is written meanwhile; nullopt for a
  // name that would leave the destination (see ExtractionFolder). Throws
  // Error when a link stands at its final name: nothing is written through
  // one.
  std::optional<std::string> Place(const std::string& stored_name);
  // Moves every file written into its place, replacing a file of that name.
  // Throws Error naming a place that cannot be taken.
  void Commit();

 private:
  std::filesystem::path destination_;
  ExtractionFolder destinations_;
  std::filesystem::path staging_;
  std::unique_ptr<base::CleanedOnInterrupt> cleanup_;
  bool made_destination_ = false;
  bool committed_ = false;
  // Each placed entry: where it is written, where it goes.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> placed_;
};

}  // namespace travesa::archive
