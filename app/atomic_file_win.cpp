/*
 * Implements the file_system primitives over the Win32 "A" calls, which take the program's
 * single-byte paths. FromLastError maps each GetLastError code to a FileErrorCause and names the
 * given path.
 */
#include <windows.h>

#include "app/atomic_file.h"

namespace bw::file_system {

namespace {

FileError FromLastError(DWORD code, const std::string& path) {
  FileErrorCause cause = FileErrorCause::Generic;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      cause = FileErrorCause::FileNotFound;
      break;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      cause = FileErrorCause::BadPath;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
      cause = FileErrorCause::AccessDenied;
      break;
    case ERROR_TOO_MANY_OPEN_FILES:
      cause = FileErrorCause::TooManyOpenFiles;
      break;
    case ERROR_SHARING_VIOLATION:
      cause = FileErrorCause::SharingViolation;
      break;
    case ERROR_LOCK_VIOLATION:
      cause = FileErrorCause::LockViolation;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      cause = FileErrorCause::DiskFull;
      break;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
      cause = FileErrorCause::HardIO;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      cause = FileErrorCause::AlreadyExists;
      break;
    default:
      break;
  }
  return FileError{cause, path};
}

}  // namespace

// Both separators are accepted, because Windows takes "/" as well as "\".
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::optional<FileError> WriteNewFile(const std::string& path, const std::string& bytes) {
  // Share mode 0 keeps other openers out while the file is written. CREATE_NEW fails on an
  // existing name with ERROR_FILE_EXISTS, which becomes AlreadyExists.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FromLastError(GetLastError(), path);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // WriteFile takes a DWORD length, so contents are written in chunks of at most 0x10000000
    // bytes (256 MiB).
    DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) {
      // The code is read before CloseHandle and DeleteFileA can overwrite it. A zero code, as
      // after a write of zero bytes, is reported as a full disk.
      DWORD code = GetLastError();
      CloseHandle(file);
      DeleteFileA(path.c_str());
      return FromLastError(code ? code : ERROR_DISK_FULL, path);
    }
    data += written;
    left -= written;
  }
  CloseHandle(file);
  return std::nullopt;
}

std::optional<FileError> RenameReplacing(const std::string& from, const std::string& to) {
  // MOVEFILE_REPLACE_EXISTING lets the rename overwrite an existing target file.
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return FromLastError(GetLastError(), to);
  }
  return std::nullopt;
}

std::optional<FileError> LinkOrCopy(const std::string& from, const std::string& to) {
  // CreateHardLinkA takes the new name first. When no link can be made, CopyFileA with TRUE
  // refuses to overwrite an existing to.
  if (CreateHardLinkA(to.c_str(), from.c_str(), nullptr)) return std::nullopt;
  if (CopyFileA(from.c_str(), to.c_str(), TRUE)) return std::nullopt;
  return FromLastError(GetLastError(), from);
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES means the name could not be looked up, so a missing path is neither a
  // file nor a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileError> MakeFolder(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr)) return FromLastError(GetLastError(), path);
  return std::nullopt;
}

unsigned long ProcessNumber() { return GetCurrentProcessId(); }

}  // namespace bw::file_system
