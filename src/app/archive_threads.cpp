/*
 * Looks up archive::kThreadsVariable in the environment and leaves its interpretation to
 * archive::ThreadsFromSetting.
 */
#include "app/archive_threads.h"

#include "archive/archive.h"
#include "base/environment.h"

namespace travesa::app {

unsigned ArchiveThreadsSetting() {
  return archive::ThreadsFromSetting(base::GetEnvironment(archive::kThreadsVariable));
}

}  // namespace travesa::app
