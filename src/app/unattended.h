#pragma once
// Unattended runs (TRAVESA_UNATTENDED set, for scripts and tests): the
// window shows no box. Its text goes to standard error and the first
// button is the answer; a file named on the command line is imported at
// once.

#include "app/ui.h"

namespace travesa::app {

bool UnattendedRun();

// The answer of a box's first button.
DialogResult FirstButton(MessageButtons buttons);

}  // namespace travesa::app
