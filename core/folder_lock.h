#pragma once
// The lock of a folder that the one writer and reader take while they change or read files
// in it, so two runs never interleave their files and a run never reads a set of files that
// another run is halfway through replacing. The system releases the lock when the process
// ends, however it ends; a lock file left by a killed run is taken over and removed.
#include <optional>
#include <string>

#include "core/file_error.h"
#include "core/platform.h"

namespace bw {

class FolderLock {
public:
  // Takes the lock of folder (empty: the current folder), waiting a little while another run
  // holds it. A folder this process holds already is held once more. Where no lock file can be
  // made (a folder without write access) the run goes on unlocked: nothing can be changed
  // there anyway.
  explicit FolderLock(std::string folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Another run kept the folder for the whole wait; path names the file the run was after.
  bool refused() const { return refused_; }
  FileError Refusal(const std::string& path) const;
  // Whether changes may be made: the folder is locked by this process.
  bool locked() const { return locked_; }
  // Lets go of the lock as the end of the process would, leaving its file behind.
  void Abandon();

private:
  std::string folder_;
  bool refused_ = false;
  bool locked_ = false;
};

// The lock file of a folder.
std::string LockFilePath(const std::string& folder);

}  // namespace bw
