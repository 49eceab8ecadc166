/*
 * Implements the file_system primitives over POSIX calls. FromErrno turns each errno into a
 * FileErrorCause and names the path the call was given.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/atomic_file.h"

namespace bw::file_system {

namespace {

FileError FromErrno(int code, const std::string& path) {
  FileErrorCause cause = FileErrorCause::Generic;
  switch (code) {
    // A missing entry or folder counts as BadPath, so these primitives never report FileNotFound.
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      cause = FileErrorCause::BadPath;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
      cause = FileErrorCause::AccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      cause = FileErrorCause::DiskFull;
      break;
    case EMFILE:
    case ENFILE:
      cause = FileErrorCause::TooManyOpenFiles;
      break;
    case EIO:
      cause = FileErrorCause::HardIO;
      break;
    case EEXIST:
      cause = FileErrorCause::AlreadyExists;
      break;
    default:
      break;
  }
  return FileError{cause, path};
}

}  // namespace

bool IsSeparator(char c) { return c == '/'; }

std::optional<FileError> WriteNewFile(const std::string& path, const std::string& bytes) {
  // O_EXCL makes an existing name fail with EEXIST, which ReplaceFiles answers with a new name.
  // The process umask still narrows the 0666 mode.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno, path);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    // An interrupted write is repeated. A short write advances data, and the loop writes the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk. The partial file is
      // removed before returning.
      FileError error = FromErrno(n < 0 ? errno : ENOSPC, path);
      ::close(fd);
      ::unlink(path.c_str());
      return error;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // close can report a late write error, so its failure also discards the file.
  if (::close(fd) != 0) {
    FileError error = FromErrno(errno, path);
    ::unlink(path.c_str());
    return error;
  }
  return std::nullopt;
}

std::optional<FileError> RenameReplacing(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno, to);
  return std::nullopt;
}

std::optional<FileError> LinkOrCopy(const std::string& from, const std::string& to) {
  // A hard link avoids a copy. When link fails, the bytes are read and written to a new file,
  // which fails if to exists.
  if (::link(from.c_str(), to.c_str()) == 0) return std::nullopt;
  std::string bytes;
  if (auto error = ReadFileBytes(from, bytes)) return error;
  return WriteNewFile(to, bytes);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool IsFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<FileError> MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return FromErrno(errno, path);
  return std::nullopt;
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(::getpid()); }

}  // namespace bw::file_system
