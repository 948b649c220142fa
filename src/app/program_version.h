#pragma once
// What the programs' --version prints: the program's version and the
// Quorel release it writes for (the window's caption names only the latter).

#include <string>

#include "app/messages.h"

namespace travesa::app {

// "Travesa 1.2 (para Quorel v1.02F9)"; TRAVESA_VERSION is the project's.
inline std::string VersionText() {
  const std::string caption = kVersionCaption;
  return std::string("Travesa ") + TRAVESA_VERSION + " (para Quorel " +
         caption.substr(caption.rfind(' ') + 1) + ")";
}

}  // namespace travesa::app
