#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "core/platform.h"

namespace bw::platform {

namespace {

// The longest program file name that is read; a longer one counts as unknown.
constexpr std::size_t kProgramNameLimit = 32768;

std::string SystemReason(DWORD code) {
  char text[512] = "";
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() &&
         (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "Fehler " + std::to_string(code) : reason;
}

FileError FromLastError(DWORD code, const std::string& path, FileStep step) {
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
  return FileError{cause, path, step, SystemReason(code)};
}

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

}  // namespace

const std::string& ProgramFileName() {
  static const std::string name = [] {
    // A longer name than the classic limit must not be cut: a cut name gives a wrong folder.
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
      const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (length == 0) return std::string();
      if (length < buffer.size()) {
        buffer.resize(length);
        return buffer;
      }
      if (buffer.size() >= kProgramNameLimit) return std::string();
      buffer.resize(buffer.size() * 2);
    }
  }();
  return name;
}

unsigned long ProcessNumber() { return GetCurrentProcessId(); }

char PathSeparator() { return '\\'; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool PathExists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileError> MakeFolder(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr)) return FromLastError(GetLastError(), path, FileStep::Create);
  return std::nullopt;
}

PathKind KindOf(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Devices ("NUL", "COM1") have no attributes but can be opened.
    HANDLE device = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return PathKind::Missing;
    CloseHandle(device);
    return PathKind::Other;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return PathKind::File;  // there, but closed to us: the write will say why
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_DISK ? PathKind::File : PathKind::Other;
}

std::string FollowLinks(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  char buffer[MAX_PATH * 4];
  const DWORD length = GetFinalPathNameByHandleA(file, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= sizeof buffer) return path;
  std::string resolved(buffer, length);
  // The system's long form "\\?\C:\..." names the same file as "C:\...".
  if (resolved.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\" + resolved.substr(7);
  if (resolved.compare(0, 4, "\\\\?\\") == 0) return resolved.substr(4);
  return resolved;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = folder.empty() ? std::string(".") : folder;
  if (!IsPathSeparator(pattern.back())) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::optional<FileError> ReadFile(const std::string& path, std::size_t limit, std::string& bytes, LongerFile longer) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FromLastError(GetLastError(), path, FileStep::Open);
  // A pipe or a device would be read for as long as it gives bytes, or waited for.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return FileError{FileErrorCause::NotAFile, path, FileStep::Open, "keine gewöhnliche Datei"};
  }
  const FileError tooLarge{FileErrorCause::TooLarge, path, FileStep::Read, "länger als erwartet"};
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file, &size) != 0;
  if (longer == LongerFile::Refused && sized && static_cast<std::uint64_t>(size.QuadPart) > limit) {
    CloseHandle(file);
    return tooLarge;
  }
  // One byte more tells a file that grew meanwhile.
  if (longer == LongerFile::Refused && limit < static_cast<std::size_t>(-1)) ++limit;
  std::string content;
  // Room for the whole file at once: growing by doubling would hold it nearly twice.
  if (sized && size.QuadPart > 0 &&
      static_cast<unsigned long long>(size.QuadPart) < content.max_size()) {
    content.reserve(std::min(static_cast<std::size_t>(size.QuadPart), limit));
  }
  char buffer[65536];
  while (content.size() < limit) {
    const std::size_t wanted = limit - content.size() < sizeof buffer ? limit - content.size() : sizeof buffer;
    DWORD got = 0;
    if (!::ReadFile(file, buffer, static_cast<DWORD>(wanted), &got, nullptr)) {
      const FileError error = FromLastError(GetLastError(), path, FileStep::Read);
      CloseHandle(file);
      return error;
    }
    if (got == 0) break;
    content.append(buffer, got);
  }
  CloseHandle(file);
  if (longer == LongerFile::Refused && content.size() == limit && limit > 0) return tooLarge;
  bytes = std::move(content);
  return std::nullopt;
}

namespace {

// Writes what it is handed straight to the file; the first failure ends the writing.
class HandleSink : public FileSink {
public:
  explicit HandleSink(HANDLE file) : file_(file) {}
  void Write(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && error_ == 0) {
      const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
      DWORD written = 0;
      if (!WriteFile(file_, data, chunk, &written, nullptr) || written == 0) {
        const DWORD code = GetLastError();
        error_ = code ? code : ERROR_DISK_FULL;
        break;
      }
      data += written;
      left -= written;
    }
  }
  DWORD error() const { return error_; }

private:
  HANDLE file_;
  DWORD error_ = 0;
};

}  // namespace

std::optional<FileError> WriteNewFile(const std::string& path, const std::string& bytes) {
  return WriteNewFile(path, [&bytes](FileSink& sink) { sink.Write(bytes); });
}

std::optional<FileError> WriteNewFile(const std::string& path, const FileMaker& make) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FromLastError(GetLastError(), path, FileStep::Create);
  auto remove = [&] {
    CloseHandle(file);
    DeleteFileA(path.c_str());
  };
  auto fail = [&](DWORD code) {
    remove();
    return FromLastError(code, path, FileStep::Write);
  };
  HandleSink sink(file);
  try {
    make(sink);
  } catch (...) {
    remove();
    throw;
  }
  if (sink.error() != 0) return fail(sink.error());
  // On the disk before anything renames it over an older file.
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  if (!CloseHandle(file)) {
    const DWORD code = GetLastError();
    DeleteFileA(path.c_str());
    return FromLastError(code, path, FileStep::Write);
  }
  return std::nullopt;
}

std::optional<FileError> RenameReplacing(const std::string& from, const std::string& to) {
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FromLastError(GetLastError(), to, FileStep::Replace);
  }
  return std::nullopt;
}

std::optional<FileError> LinkOrCopy(const std::string& from, const std::string& to) {
  if (CreateHardLinkA(to.c_str(), from.c_str(), nullptr)) return std::nullopt;
  if (CopyFileA(from.c_str(), to.c_str(), TRUE)) return std::nullopt;
  return FromLastError(GetLastError(), from, FileStep::Create);
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

// Large pages on Windows need a privilege that a desktop program does not have.
void AdviseLargeBuffer(void*, std::size_t) {}

// A replaced file keeps being read-only by failing to be replaced; access rights belong to
// the folder's inheritance. Nothing to carry over.
std::optional<FileError> CopyPermissions(const std::string&, const std::string&) { return std::nullopt; }

LockAttempt TryLock(const std::string& path, LockHandle& handle) {
  // Opened without sharing, the open file is the lock; it is deleted with its last handle,
  // also when the process is ended.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    handle.value = reinterpret_cast<std::intptr_t>(file);
    return LockAttempt::Held;
  }
  const DWORD code = GetLastError();
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return LockAttempt::Busy;
  // A lock file whose holder is just letting it go refuses access until it is gone; a folder
  // of that name is no lock file.
  if (code == ERROR_ACCESS_DENIED && IsFile(path)) return LockAttempt::Busy;
  return LockAttempt::Unavailable;
}

void Unlock(const std::string&, LockHandle& handle) {
  if (handle.value == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle.value));
  handle.value = -1;
}

void AbandonLock(LockHandle& handle) {
  // As at the end of a process: the handle goes, and with it the file.
  if (handle.value == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle.value));
  handle.value = -1;
}

std::string SharedLibraryFileName(const std::string& name) { return name + ".dll"; }

// A plain file name lets the system search the program's folder first.
void* OpenSharedLibrary(const std::string& fileName) { return reinterpret_cast<void*>(LoadLibraryA(fileName.c_str())); }

void* FindFunction(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseSharedLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool ToLocalTime(std::time_t calendarTime, std::tm& local) { return localtime_s(&local, &calendarTime) == 0; }

std::string RegionalDateSeparator() {
  char value[16] = {};
  GetProfileStringA("intl", "sDate", ".", value, sizeof value);
  return value;
}

// The console starts in the OEM code page, which shows the umlauts of Windows-1252 texts as
// other characters; redirected output is not affected.
void PrepareTerminal() {
  SetConsoleOutputCP(1252);
  SetConsoleCP(1252);
}

// The program's narrow texts already are the system's.
std::optional<std::string> TerminalToSystem(const std::string& text) { return text; }

std::string SystemToTerminal(const std::string& text) { return text; }

std::string UserSettingsFolder() {
  const char* appData = std::getenv("APPDATA");
  return appData && *appData ? appData : ".";
}

}  // namespace bw::platform
