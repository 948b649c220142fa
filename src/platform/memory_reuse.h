#pragma once
// How the process's heap treats large blocks. A job builds and drops tables
// and files of tens of megabytes one after another; memory handed back to
// the system comes back as fresh pages, which the system must zero and map
// page by page again, and that can cost as much as building the tables.

namespace travesa::platform {

// Keeps freed memory, large blocks included, in the process for the next
// allocation. Called once, first thing, by each program.
void KeepFreedMemoryForReuse();

}  // namespace travesa::platform
