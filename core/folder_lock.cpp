#include "core/folder_lock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "core/commit_seam.h"
#include "core/paths.h"

namespace bw {

namespace {

constexpr const char* kLockFileName = "~BUCHWANDLER.LCK";

// The folders this process holds, with how often: a run that reads both KNE files holds the
// folder over both reads, and the reads inside take it once more. A second system lock on the
// same file would wait for the first.
struct Held {
  platform::LockHandle handle;
  int count = 0;
};

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Held>& Registry() {
  static std::map<std::string, Held> held;
  return held;
}

}  // namespace

std::string LockFilePath(const std::string& folder) { return PathInFolder(folder, kLockFileName); }

FolderLock::FolderLock(std::string folder) : folder_(std::move(folder)) {
  // "C:\X\" and "C:\X" are one folder, held once; "C:\" and "/" stay what they are.
  while (folder_.size() > 1 && platform::IsPathSeparator(folder_.back()) &&
         !(folder_.size() == 3 && folder_[1] == ':')) {
    folder_.pop_back();
  }
  {
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto found = Registry().find(folder_);
    if (found != Registry().end()) {
      ++found->second.count;
      locked_ = true;
      return;
    }
  }
  const std::string path = LockFilePath(folder_);
  const auto deadline = std::chrono::steady_clock::now() + commit_seam::LockWait();
  for (;;) {
    platform::LockHandle handle;
    switch (platform::TryLock(path, handle)) {
      case platform::LockAttempt::Held: {
        std::lock_guard<std::mutex> guard(RegistryMutex());
        Registry()[folder_] = Held{handle, 1};
        locked_ = true;
        return;
      }
      case platform::LockAttempt::Unavailable:
        return;
      case platform::LockAttempt::Busy:
        break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      refused_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

FolderLock::~FolderLock() {
  if (!locked_) return;
  std::lock_guard<std::mutex> guard(RegistryMutex());
  auto found = Registry().find(folder_);
  if (found == Registry().end() || --found->second.count > 0) return;
  platform::Unlock(LockFilePath(folder_), found->second.handle);
  Registry().erase(found);
}

void FolderLock::Abandon() {
  if (!locked_) return;
  std::lock_guard<std::mutex> guard(RegistryMutex());
  auto found = Registry().find(folder_);
  if (found != Registry().end()) {
    platform::AbandonLock(found->second.handle);
    Registry().erase(found);
  }
  locked_ = false;
}

FileError FolderLock::Refusal(const std::string& path) const {
  return FileError{FileErrorCause::Busy, path, FileStep::Open, "von einem anderen Lauf gesperrt"};
}

}  // namespace bw
