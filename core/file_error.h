#pragma once
// Why a file could not be read or written: the kind of failure in the terms of the program's
// standard messages, the step that failed and the system's own words for it.
#include <string>

#include "core/message.h"

namespace bw {

enum class FileErrorCause {
  Generic,
  FileNotFound,
  BadPath,
  TooManyOpenFiles,
  AccessDenied,
  HardIO,
  SharingViolation,
  LockViolation,
  DiskFull,
  AlreadyExists,
};

enum class FileStep { Open, Read, Create, Write, Replace };

struct FileError {
  FileErrorCause cause = FileErrorCause::Generic;
  std::string path;
  FileStep step = FileStep::Open;
  std::string reason;  // the system's description, empty when it gave none
};

// The program's standard German sentence for the cause, with the path beside it.
Message FileErrorMessage(const FileError& error);

}  // namespace bw
