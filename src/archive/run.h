#pragma once
// The state of one reading or writing run: the progress it reports, and
// what it asks about a file that failed.

#include <exception>

#include "archive/failed_file.h"

namespace travesa::archive {

class Run {
 public:
  // Starts at 0 % and reports it.
  explicit Run(const RunCallbacks& callbacks);

  // Bytes the run goes through; 0 while unknown, which reports 0 %.
  double Total() const { return total_; }
  void SetTotal(double bytes) { total_ = bytes; }
  double Done() const { return done_; }
  // Takes back the bytes counted for a file that failed part-way.
  void RestoreDone(double bytes) { done_ = bytes; }
  void Count(double bytes) { done_ += bytes; }
  void Advance(double bytes) {
    done_ += bytes;
    Report();
  }

  // Called from the catch block of a failed file: returns when the run goes
  // on past it, else throws (Aborted, or the error itself without a handler).
  void Decide(const std::exception& error, const FileEntry& entry);

 private:
  void Report() const;

  const RunCallbacks& callbacks_;
  double total_ = 0.0;
  double done_ = 0.0;
};

}  // namespace travesa::archive
