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
  NotAFile,  // a folder, a device or a pipe where a file was expected
  Busy,      // another run holds the folder's lock
  TooLarge,  // longer than its reader takes
};

enum class FileStep { Open, Read, Create, Write, Replace };

// What a reader with a limit does with a longer file: reads its first bytes, or refuses it
// (TooLarge) before reading any.
enum class LongerFile { Cut, Refused };

struct FileError {
  FileErrorCause cause = FileErrorCause::Generic;
  std::string path;
  FileStep step = FileStep::Open;
  std::string reason;  // the system's description, empty when it gave none
};

// The program's standard German sentence for the cause, with the path beside it.
Message FileErrorMessage(const FileError& error);

}  // namespace bw
