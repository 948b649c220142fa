#include "app/program_version.h"

#include <string_view>

#include "app/messages.h"

namespace travesa::app {

std::string VersionText() {
  // The caption, "Travesa para Quorel v1.02F9", with the program's version after its name.
  constexpr std::string_view kProgram = "Travesa ";
  const std::string_view caption = kVersionCaption;
  return std::string(kProgram) + TRAVESA_VERSION + " (" + std::string(caption.substr(kProgram.size())) + ")";
}

bool AsksForVersion(const std::string& first_argument) { return first_argument == "--version"; }

}  // namespace travesa::app
