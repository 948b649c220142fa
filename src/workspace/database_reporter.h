#pragma once
// What the workspace reports of the database it works on, as it happens, so
// that a window can follow; it knows nothing of who listens or how they are
// told.

namespace travesa::workspace {

class DatabaseReporter {
 public:
  virtual ~DatabaseReporter() = default;
  // A database's tables are open.
  virtual void Opened() = 0;
  // The database shown goes away: it closes, or another one is opened or
  // created in its place.
  virtual void Closing() = 0;
  // The open database's tables are about to be written into its file.
  virtual void Saving() = 0;
};

}  // namespace travesa::workspace
