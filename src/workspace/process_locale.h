#pragma once
// The decimal separator and short date format the descriptor is read and
// written with, and the import's date is shown in.

#include "platform/desktop/user_locale.h"

namespace travesa::workspace {

// The user's locale on first use; tests set their own.
platform::UserLocale& ProcessLocale();

}  // namespace travesa::workspace
