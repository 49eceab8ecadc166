#pragma once
// Reading files whole and writing them whole or not at all: the one writer of the program and
// of the database library. New contents go to a temporary file beside the target, are flushed
// to the disk and replace the target by a rename only once complete, so a full disk, a denied
// folder, a file held open by another program or a power cut never leaves a half-written or
// empty file behind.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/file_error.h"

namespace bw {

struct FileContents {
  std::string path;
  std::string bytes;
};

// Writes every file under a temporary name in its own folder, then renames them into place.
// On failure every target keeps its previous contents (or stays absent) and no temporary or
// backup file is left; the error names the target that failed.
std::optional<FileError> ReplaceFiles(const std::vector<FileContents>& files);

// The whole file, or its first limit bytes when it is longer; an error when it is missing, a
// folder, or cannot be read.
std::optional<FileError> ReadFileBytes(const std::string& path, std::string& bytes,
                                       std::size_t limit = std::numeric_limits<std::size_t>::max());

// Creates the folder and every missing folder above it.
std::optional<FileError> CreateFolders(const std::string& folder);

// The folder part of a path (up to, not including, the last separator); empty when none.
std::string FolderOf(const std::string& path);

}  // namespace bw
