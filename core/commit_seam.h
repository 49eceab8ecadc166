#pragma once
// What tests may change in the one writer: where a run stops as if its process were killed,
// and how long a run waits for a folder that another run holds.
#include <chrono>
#include <functional>

namespace bw::commit_seam {

// Asked before every change a run makes to a folder (writing, linking, renaming or removing a
// file, the journal included), with the number of that change in the run (0, 1, ...). True
// stops the run right there as the end of its process would: nothing more is written, removed
// or put back, and the folder's lock is let go without removing its file. Empty: never stops.
void SetStop(std::function<bool(int change)> stop);

// How long a run waits for a folder's lock that another run holds before it refuses.
void SetLockWait(std::chrono::milliseconds wait);
std::chrono::milliseconds LockWait();

// One run's count of changes, asking the stop above before each.
class Changes {
public:
  // True when the run is to stop before this change (and every later one).
  bool StopBeforeNext();
  bool stopped() const { return stopped_; }

private:
  int next_ = 0;
  bool stopped_ = false;
};

}  // namespace bw::commit_seam
