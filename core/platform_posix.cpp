#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/platform.h"
#include "util/cp1252.h"

namespace bw::platform {

namespace {

// The longest program file name that is read; a longer one counts as unknown.
constexpr std::size_t kProgramNameLimit = 32768;

FileError FromErrno(int code, const std::string& path, FileStep step) {
  FileErrorCause cause = FileErrorCause::Generic;
  switch (code) {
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
  return FileError{cause, path, step, std::strerror(code)};
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is only durable once the folder that holds the names is flushed as well.
std::optional<FileError> FlushFolder(const std::string& path, const std::string& named) {
  const int fd = ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, named, FileStep::Replace);
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot flush folders
  const int code = errno;
  ::close(fd);
  if (!synced) return FromErrno(code, named, FileStep::Replace);
  return std::nullopt;
}

}  // namespace

const std::string& ProgramFileName() {
  // Natively the program's file comes from the kernel's link to the running file.
  static const std::string name = [] {
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (length < 0) return std::string();
      if (static_cast<std::size_t>(length) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(length));
        return buffer;
      }
      if (buffer.size() >= kProgramNameLimit) return std::string();
      buffer.resize(buffer.size() * 2);
    }
  }();
  return name;
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(::getpid()); }

char PathSeparator() { return '/'; }

bool IsPathSeparator(char c) { return c == '/'; }

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<FileError> MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return FromErrno(errno, path, FileStep::Create);
  return std::nullopt;
}

PathKind KindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::Missing;
  if (S_ISREG(info.st_mode)) return PathKind::File;
  if (S_ISDIR(info.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  // As many links as the system itself follows before it gives up.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return current;
    target.resize(static_cast<std::size_t>(length));
    // A relative link names a file beside the link.
    const std::size_t slash = current.rfind('/');
    current = target.front() == '/' || slash == std::string::npos ? target : current.substr(0, slash + 1) + target;
  }
  return current;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

std::optional<FileError> ReadFile(const std::string& path, std::size_t limit, std::string& bytes, LongerFile longer) {
  // Without O_NONBLOCK opening a pipe waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FromErrno(errno, path, FileStep::Open);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileError{FileErrorCause::NotAFile, path, FileStep::Open,
                     S_ISDIR(info.st_mode) ? "ein Ordner" : "keine gewöhnliche Datei"};
  }
  const FileError tooLarge{FileErrorCause::TooLarge, path, FileStep::Read, "länger als erwartet"};
  if (longer == LongerFile::Refused && static_cast<std::uint64_t>(info.st_size) > limit) {
    ::close(fd);
    return tooLarge;
  }
  // One byte more tells a file that grew meanwhile.
  if (longer == LongerFile::Refused && limit < static_cast<std::size_t>(-1)) ++limit;
  std::string content;
  // Room for the whole file at once: growing by doubling would hold it nearly twice.
  if (info.st_size > 0) {
    content.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    AdviseLargeBuffer(content.data(), content.capacity());
  }
  char buffer[65536];
  while (content.size() < limit) {
    const std::size_t wanted = limit - content.size() < sizeof buffer ? limit - content.size() : sizeof buffer;
    const ssize_t got = ::read(fd, buffer, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const FileError error = FromErrno(errno, path, FileStep::Read);
      ::close(fd);
      return error;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (longer == LongerFile::Refused && content.size() == limit && limit > 0) return tooLarge;
  bytes = std::move(content);
  return std::nullopt;
}

namespace {

// Writes what it is handed straight to the file; the first failure ends the writing.
class DescriptorSink : public FileSink {
public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && error_ == 0) {
      const ssize_t n = ::write(fd_, data, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : ENOSPC;
        break;
      }
      data += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  int error() const { return error_; }

private:
  int fd_;
  int error_ = 0;
};

}  // namespace

std::optional<FileError> WriteNewFile(const std::string& path, const std::string& bytes) {
  return WriteNewFile(path, [&bytes](FileSink& sink) { sink.Write(bytes); });
}

std::optional<FileError> WriteNewFile(const std::string& path, const FileMaker& make) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno, path, FileStep::Create);
  auto remove = [&] {
    ::close(fd);
    ::unlink(path.c_str());
  };
  auto fail = [&](int code) {
    const FileError error = FromErrno(code, path, FileStep::Write);
    remove();
    return error;
  };
  DescriptorSink sink(fd);
  try {
    make(sink);
  } catch (...) {
    remove();
    throw;
  }
  if (sink.error() != 0) return fail(sink.error());
  // On the disk before anything renames it over an older file.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const FileError error = FromErrno(errno, path, FileStep::Write);
    ::unlink(path.c_str());
    return error;
  }
  return std::nullopt;
}

std::optional<FileError> RenameReplacing(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno, to, FileStep::Replace);
  return FlushFolder(to, to);
}

std::optional<FileError> LinkOrCopy(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return std::nullopt;
  std::string bytes;
  if (auto error = ReadFile(from, static_cast<std::size_t>(-1), bytes)) return error;
  return WriteNewFile(to, bytes);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void AdviseLargeBuffer(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Large pages only pay for buffers that span several of them.
  constexpr std::size_t kWorthIt = std::size_t{4} << 20;
  if (data == nullptr || size < kWorthIt) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

std::optional<FileError> CopyPermissions(const std::string& from, const std::string& to) {
  struct stat info {};
  if (::stat(from.c_str(), &info) != 0) return FromErrno(errno, from, FileStep::Open);
  if (::chmod(to.c_str(), info.st_mode & 07777) != 0) return FromErrno(errno, from, FileStep::Create);
  return std::nullopt;
}

LockAttempt TryLock(const std::string& path, LockHandle& handle) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return LockAttempt::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int code = errno;
      ::close(fd);
      return code == EWOULDBLOCK || code == EINTR ? LockAttempt::Busy : LockAttempt::Unavailable;
    }
    // The holder before removes the file as it lets go: a lock on a file that no longer has
    // the name locks nobody out, so take the one now there.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      handle.value = fd;
      return LockAttempt::Held;
    }
    ::close(fd);
  }
}

void Unlock(const std::string& path, LockHandle& handle) {
  if (handle.value < 0) return;
  // Removed while still held, so nobody takes a lock on a file about to lose its name.
  ::unlink(path.c_str());
  ::close(static_cast<int>(handle.value));
  handle.value = -1;
}

void AbandonLock(LockHandle& handle) {
  if (handle.value < 0) return;
  ::close(static_cast<int>(handle.value));
  handle.value = -1;
}

std::string SharedLibraryFileName(const std::string& name) { return "lib" + name + ".so"; }

void* OpenSharedLibrary(const std::string& fileName) {
  // A plain file name is looked for beside the program, as Windows looks in the program's
  // folder first; a name with a folder is taken as it is.
  std::string path = fileName;
  if (path.find('/') == std::string::npos) {
    const std::string& program = ProgramFileName();
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return nullptr;
    path = program.substr(0, slash + 1) + path;
  }
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindFunction(void* library, const char* name) { return ::dlsym(library, name); }

void CloseSharedLibrary(void* library) { ::dlclose(library); }

bool ToLocalTime(std::time_t calendarTime, std::tm& local) { return ::localtime_r(&calendarTime, &local) != nullptr; }

// There are no regional settings to ask natively; dates are written with a point.
std::string RegionalDateSeparator() { return "."; }

void PrepareTerminal() {}

// The terminal speaks UTF-8.
std::optional<std::string> TerminalToSystem(const std::string& text) { return Utf8ToCp1252(text); }

std::string SystemToTerminal(const std::string& text) { return Cp1252ToUtf8(text); }

std::string UserSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return config;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config";
}

}  // namespace bw::platform
