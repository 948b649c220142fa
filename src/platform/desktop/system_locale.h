#pragma once
// The user's number and date conventions as the desktop keeps them.

#include "platform/user_locale.h"

namespace travesa::platform {

// The settings of the user's locale (the environment's LC_* / LANG).
UserLocale SystemUserLocale();

}  // namespace travesa::platform
