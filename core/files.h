#pragma once
// Reading files whole and writing them whole or not at all: the one writer of the program and
// of the database library. New contents go to a temporary file beside the target, are flushed
// to the disk and replace the target by a rename only once complete, so a full disk, a denied
// folder, a file held open by another program or a power cut never leaves a half-written or
// empty file behind. A set of files (EV01 with its ED00001) is replaced as one: a journal lets
// the next run in the folder finish or take back a set that a killed run left halfway
// (commit_journal.h), and the folder's lock (folder_lock.h) keeps two runs from mixing their
// sets or reading one that is being replaced.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/file_error.h"
#include "core/file_sink.h"

namespace bw {

struct FileContents {
  std::string path;
  std::string bytes;
  // When set, makes the contents while the temporary file is written, in place of bytes: a
  // large file then never stands whole in memory. Makers run in the order of the files, so one
  // may use what an earlier one found out (a block count, say).
  FileMaker make = nullptr;
};

// Writes every file under a temporary name beside it, then renames them into place, holding
// the lock of the first file's folder. On failure every target keeps its previous contents
// (or stays absent) and no temporary or backup file is left; the error names the target that
// failed. A symbolic link is followed (the file it names is replaced) and a replaced file keeps
// its permissions; a target that is a folder, a device or a pipe is refused (NotAFile) before
// anything is written. Busy when another run keeps the folder for longer than a short wait.
// An exception of a maker goes on to the caller after every temporary file is removed, with
// every target as it was.
std::optional<FileError> ReplaceFiles(const std::vector<FileContents>& files);

// The whole file, or its first limit bytes when it is longer, read under the lock of its
// folder once a set left there halfway is finished; an error when it is missing, not a
// regular file (a folder, a device or a pipe, never waited for), busy or cannot be read.
// With LongerFile::Refused a file longer than limit is refused (TooLarge) before it is read.
std::optional<FileError> ReadFileBytes(const std::string& path, std::string& bytes,
                                       std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                       LongerFile longer = LongerFile::Cut);

// Creates the folder and every missing folder above it.
std::optional<FileError> CreateFolders(const std::string& folder);

// The folder part of a path (up to, not including, the last separator); empty when none.
std::string FolderOf(const std::string& path);

}  // namespace bw
