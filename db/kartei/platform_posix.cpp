/*
 * Reads and writes whole files with POSIX calls and returns German errors that carry the system's
 * reason. A write goes to a uniquely named file beside the target, which is synced and then
 * renamed over the target, so the target stays either old or complete. Here a file choice always
 * fails, and errors show nowhere.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "db/kartei/platform.h"

namespace kartei {

namespace {

std::string SystemReason() { return std::strerror(errno); }

// Loops because write may take fewer bytes than asked; EINTR is retried, and a write of 0 ends the
// loop as a failure instead of spinning.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "Die Datei „" + path + "“ kann nicht geöffnet werden (" + SystemReason() + ").";
    return false;
  }
  std::string content;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "Die Datei „" + path + "“ kann nicht gelesen werden (" + SystemReason() + ").";
      close(fd);
      return false;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  // bytes changes only on success; on failure it keeps what it held.
  bytes = std::move(content);
  return true;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = "Die Datei „" + path + "“ kann nicht angelegt werden (" + SystemReason() + ").";
    return false;
  }
  // mkstemp creates the file for its owner only; give it the mode a new file would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved because close may overwrite errno; the reported reason is the write's or fsync's if they
  // failed, otherwise close's.
  const int writeErrno = errno;
  if (close(fd) != 0 || !written) {
    errno = written ? errno : writeErrno;
    error = "Die Datei „" + path + "“ kann nicht geschrieben werden (" + SystemReason() + ").";
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    error = "Die Datei „" + path + "“ kann nicht ersetzt werden (" + SystemReason() + ").";
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool AskFileName(bool forExport, std::string&, std::string& error) {
  error = forExport ? "Der Export braucht einen Dateinamen vom Programm; einen eigenen Dateidialog gibt es hier nicht."
                    : "Der Import braucht einen Dateinamen vom Programm; einen eigenen Dateidialog gibt es hier nicht.";
  return false;
}

void ShowError(const std::string&, const std::string&) {}

}  // namespace kartei
