/*
 * Replaces a set of files all or nothing, and reads files and creates folders, on top of the
 * per-platform file_system primitives. ReplaceFiles keeps one Pending record per target and runs
 * three passes in order. First it writes every new content under a fresh temporary name, then it
 * gives each existing target a backup name, then it renames each temporary over its target. Any
 * failure rolls back the renamed targets and lets CleanUp delete the leftover names, so every
 * backup must exist before the first rename.
 */
#include "app/atomic_file.h"

#include <cstdio>
#include <memory>

namespace bw {

namespace {

// Only the first "%1" is replaced. The pattern "%1 existiert bereits." with path "C:\X" gives
// "C:\X existiert bereits.", and a pattern without "%1" comes back unchanged.
std::string Replace1(const char* pattern, const std::string& path) {
  std::string text = pattern;
  auto at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

// Unique per process and call, so two runs in one folder never share a temporary name.
std::string TemporaryNameFor(const std::string& target, const char* kind) {
  // The counter grows on every call, so a retry gets a new name. Target "D/EV01", process 412,
  // third call and kind "tmp" give "D/EV01.~412.3.tmp", in the target's folder.
  static unsigned long counter = 0;
  ++counter;
  return target + ".~" + std::to_string(file_system::ProcessNumber()) + "." + std::to_string(counter) + "." +
         kind;
}

// replaced tells RollBack which targets to undo and tells CleanUp which temporaries are gone.
struct Pending {
  const FileContents* file = nullptr;
  std::string temporary;  // new contents, until renamed into place
  std::string backup;     // second name of the previous contents; empty when there were none
  bool replaced = false;
};

void CleanUp(std::vector<Pending>& pending) {
  for (auto& p : pending) {
    // A replaced temporary name no longer exists, because its contents are now the target.
    if (!p.temporary.empty() && !p.replaced) file_system::RemoveFile(p.temporary);
    if (!p.backup.empty()) file_system::RemoveFile(p.backup);
  }
}

// Puts the previous contents back under the targets already replaced.
void RollBack(std::vector<Pending>& pending) {
  for (auto& p : pending) {
    if (!p.replaced) continue;
    if (!p.backup.empty()) {
      // Should even this fail, the backup is the only copy of the old contents: keep it.
      file_system::RenameReplacing(p.backup, p.file->path);
      // Cleared whether or not the rename worked, so CleanUp never deletes this backup.
      p.backup.clear();
    } else {
      // A target that did not exist before is removed, so it stays absent.
      file_system::RemoveFile(p.file->path);
    }
    p.replaced = false;
  }
}

}  // namespace

std::string FileErrorText(const FileError& error) {
  switch (error.cause) {
    case FileErrorCause::FileNotFound:
      return Replace1("%1 wurde nicht gefunden.", error.path);
    case FileErrorCause::BadPath:
      return Replace1("%1 enthält einen ungültigen Pfad.", error.path);
    case FileErrorCause::TooManyOpenFiles:
      return Replace1("%1 konnte nicht geöffnet werden, weil zu viele Dateien geöffnet sind.", error.path);
    case FileErrorCause::AccessDenied:
      return Replace1("Zugriff auf %1 wurde verwehrt.", error.path);
    case FileErrorCause::HardIO:
      return Replace1("Beim Zugriff auf %1 ist ein Hardware-Ein-/Ausgabefehler aufgetreten.", error.path);
    case FileErrorCause::SharingViolation:
      return Replace1("Verletzung der gemeinsamen Nutzung von %1: die Datei wird von einem anderen Programm "
                      "verwendet.",
                      error.path);
    case FileErrorCause::LockViolation:
      return Replace1("Beim Sperren von %1 ist eine Sperrverletzung aufgetreten.", error.path);
    case FileErrorCause::DiskFull:
      return Replace1("Der Datenträger für %1 ist voll.", error.path);
    case FileErrorCause::AlreadyExists:
      return Replace1("%1 existiert bereits.", error.path);
    case FileErrorCause::Generic:
      break;
  }
  // Generic, and any cause outside the listed ones, ends here.
  return Replace1("Beim Zugriff auf %1 ist ein unbekannter Fehler aufgetreten.", error.path);
}

std::optional<FileError> ReplaceFiles(const std::vector<FileContents>& files) {
  std::vector<Pending> pending(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) pending[i].file = &files[i];

  // Renames are undone before temporaries and backups are deleted. The error names the target, not
  // whatever path the primitive reported.
  auto fail = [&](const Pending& p, FileError error) {
    RollBack(pending);
    CleanUp(pending);
    error.path = p.file->path;
    return std::optional<FileError>(error);
  };

  for (auto& p : pending) {
    // AlreadyExists only means the name is taken, so a new name is tried. The pass gives up at
    // attempt 100, after 101 tries.
    for (int attempt = 0;; ++attempt) {
      std::string name = TemporaryNameFor(p.file->path, "tmp");
      auto error = file_system::WriteNewFile(name, p.file->bytes);
      if (!error) {
        p.temporary = name;
        break;
      }
      if (error->cause != FileErrorCause::AlreadyExists || attempt == 100) return fail(p, *error);
    }
  }
  for (auto& p : pending) {
    // Only an existing regular file gets a backup. An absent target leaves backup empty, and
    // RollBack then deletes the new file.
    if (!file_system::IsFile(p.file->path)) continue;
    std::string name = TemporaryNameFor(p.file->path, "bak");
    if (auto error = file_system::LinkOrCopy(p.file->path, name)) return fail(p, *error);
    p.backup = name;
  }
  for (auto& p : pending) {
    if (auto error = file_system::RenameReplacing(p.temporary, p.file->path)) return fail(p, *error);
    p.replaced = true;
  }
  // On success only the backup names remain to delete.
  CleanUp(pending);
  return std::nullopt;
}

std::optional<FileError> ReadFileBytes(const std::string& path, std::string& bytes) {
  // A folder counts as AccessDenied, and anything else that is not a file counts as FileNotFound.
  if (!file_system::IsFile(path)) {
    return FileError{file_system::IsFolder(path) ? FileErrorCause::AccessDenied : FileErrorCause::FileNotFound,
                     path};
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return FileError{FileErrorCause::AccessDenied, path};
  std::string result;
  char buffer[65536];
  for (;;) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    result.append(buffer, n);
    // A short read ends the loop, both at end of file and on error. ferror tells the two apart,
    // and bytes stays untouched on error.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return FileError{FileErrorCause::HardIO, path};
  bytes = std::move(result);
  return std::nullopt;
}

std::string FolderOf(const std::string& path) {
  // "a/b/c" gives "a/b", "a/b/" gives "a/b", and both "/x" and "abc" give an empty text.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (file_system::IsSeparator(path[i - 1])) return path.substr(0, i - 1);
  }
  return {};
}

std::optional<FileError> CreateFolders(const std::string& folder) {
  // Trailing separators go, but a single character stays, so "a/" becomes "a" and "/" stays "/".
  std::string path = folder;
  while (path.size() > 1 && file_system::IsSeparator(path.back())) path.pop_back();
  if (path.empty() || file_system::IsFolder(path)) return std::nullopt;
  // A drive ("C:") or the root needs no creating.
  if (path.size() == 2 && path[1] == ':') return std::nullopt;
  std::string parent = FolderOf(path);
  if (!parent.empty() && parent != path) {
    // Parents are made first through the recursion. If a parent fails, this level is not tried.
    if (auto error = CreateFolders(parent)) return error;
  }
  if (auto error = file_system::MakeFolder(path)) {
    if (file_system::IsFolder(path)) return std::nullopt;  // made meanwhile by someone else
    return error;
  }
  return std::nullopt;
}

}  // namespace bw
