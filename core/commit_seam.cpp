#include "core/commit_seam.h"

#include <mutex>

namespace bw::commit_seam {

namespace {

// Long enough for another run to write a large pair of files, short enough that a user who
// started two runs at once hears about it soon.
constexpr std::chrono::milliseconds kDefaultLockWait{5000};

struct Settings {
  std::mutex mutex;
  std::function<bool(int)> stop;
  std::chrono::milliseconds lockWait = kDefaultLockWait;
};

Settings& Current() {
  static Settings settings;
  return settings;
}

}  // namespace

void SetStop(std::function<bool(int change)> stop) {
  std::lock_guard<std::mutex> guard(Current().mutex);
  Current().stop = std::move(stop);
}

void SetLockWait(std::chrono::milliseconds wait) {
  std::lock_guard<std::mutex> guard(Current().mutex);
  Current().lockWait = wait;
}

std::chrono::milliseconds LockWait() {
  std::lock_guard<std::mutex> guard(Current().mutex);
  return Current().lockWait;
}

bool Changes::StopBeforeNext() {
  if (stopped_) return true;
  std::function<bool(int)> stop;
  {
    std::lock_guard<std::mutex> guard(Current().mutex);
    stop = Current().stop;
  }
  stopped_ = stop && stop(next_);
  ++next_;
  return stopped_;
}

}  // namespace bw::commit_seam
