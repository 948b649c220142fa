#pragma once
// The platform layer: the host system's services that Travesa's programs
// use. Each service has one interface; its implementation for POSIX systems
// is in posix/, the one for Windows in win32/, and the build takes one. It
// offers
//   - the program's folder, where working folders and the engine's private
//     folder are made, and the programs beside this one (program_folder.h);
//   - the application-defined window message and its codes, and posting to
//     the application's own window (window_messages.h);
//   - window messages between processes: on POSIX systems local-socket
//     senders and listeners (local_message.h, message_listener.h) and one
//     copy of the window per user session (single_instance.h); on Windows
//     posted messages to windows found by class name (window_post.h);
//   - the host's shared block "ShareImport" (share_block.h), the host's
//     own window that receives the hand-off (host_window.h), and starting
//     another program and waiting for its end (child_process.h);
//   - the user's number and date conventions as a plain value
//     (user_locale.h);
//   - the command line's console (console.h);
//   - exclusive locks on lock files that end with their holder (file_lock.h),
//     and folders closed to other users (private_folder.h);
//   - keeping freed memory in the process for reuse (memory_reuse.h);
//   - its errors (errors.h);
//   - in desktop/, a library of its own for the programs: the desktop trash
//     and reading the user's conventions (through Qt on Linux, the Win32
//     shell and locale calls on Windows).

#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/host_window.h"
#include "platform/memory_reuse.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/share_block.h"
#include "platform/user_locale.h"
#include "platform/window_messages.h"
#ifdef _WIN32
#include "platform/window_post.h"
#else
#include "platform/local_message.h"
#include "platform/message_listener.h"
#include "platform/single_instance.h"
#endif
