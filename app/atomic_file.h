#pragma once
// Files that are written whole or not at all. New contents go to a temporary file beside the
// target and replace it by a rename only once complete, so a full disk, a denied folder or a
// file held open by another program never leaves a half-written file behind. Paths are the
// program's Windows-1252 texts.
#include <optional>
#include <string>
#include <vector>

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

struct FileError {
  FileErrorCause cause = FileErrorCause::Generic;
  std::string path;
};

// The standard German text for the cause, naming the path.
std::string FileErrorText(const FileError& error);

struct FileContents {
  std::string path;
  std::string bytes;
};

// Writes every file under a temporary name in its own folder, then renames them into place.
// On failure every target keeps its previous contents (or stays absent) and no temporary or
// backup file is left; the error names the target that failed.
std::optional<FileError> ReplaceFiles(const std::vector<FileContents>& files);

// The whole file; an error when it is missing or cannot be read.
std::optional<FileError> ReadFileBytes(const std::string& path, std::string& bytes);

// Creates the folder and every missing folder above it.
std::optional<FileError> CreateFolders(const std::string& folder);

// The folder part of a path (up to, not including, the last separator); empty when none.
std::string FolderOf(const std::string& path);

// The system's primitives under ReplaceFiles, one implementation per platform.
namespace file_system {
inline constexpr char kSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif
bool IsSeparator(char c);
// Creates a file that must not exist yet and writes bytes to it.
std::optional<FileError> WriteNewFile(const std::string& path, const std::string& bytes);
// Renames from to to, replacing to when it exists.
std::optional<FileError> RenameReplacing(const std::string& from, const std::string& to);
// A second name for an existing file (a hard link where the file system has them, else a copy).
std::optional<FileError> LinkOrCopy(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
std::optional<FileError> MakeFolder(const std::string& path);
// A number that differs between processes, for temporary names.
unsigned long ProcessNumber();
}  // namespace file_system

}  // namespace bw
