#pragma once
// The platform layer: the host system's services that Travesa's programs
// use. It offers
//   - the program's folder, where working folders and the engine's private
//     folder are made (program_folder.h);
//   - one copy of the window per user session (single_instance.h);
//   - window messages between processes: posting to the application's own
//     window, and local-socket senders and listeners (window_messages.h,
//     local_message.h, message_listener.h);
//   - the host's shared block "ShareImport" (share_block.h);
//   - the user's number and date conventions as a plain value
//     (user_locale.h);
//   - exclusive locks on lock files that end with their holder (file_lock.h),
//     and folders closed to other users (private_folder.h);
//   - its errors (errors.h);
//   - in desktop/, a library of its own (it uses Qt) for the programs: the
//     desktop trash and reading the user's conventions.

#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "platform/local_message.h"
#include "platform/message_listener.h"
#include "platform/program_folder.h"
#include "platform/share_block.h"
#include "platform/single_instance.h"
#include "platform/user_locale.h"
#include "platform/window_messages.h"
