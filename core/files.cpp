#include "core/files.h"

#include "core/platform.h"

namespace bw {

namespace {

// Unique per process and call, so two runs in one folder never share a temporary name.
std::string TemporaryNameFor(const std::string& target, const char* kind) {
  static unsigned long counter = 0;
  ++counter;
  return target + ".~" + std::to_string(platform::ProcessNumber()) + "." + std::to_string(counter) + "." +
         kind;
}

struct Pending {
  const FileContents* file = nullptr;
  std::string temporary;  // new contents, until renamed into place
  std::string backup;     // second name of the previous contents; empty when there were none
  bool replaced = false;
};

void CleanUp(std::vector<Pending>& pending) {
  for (auto& p : pending) {
    if (!p.temporary.empty() && !p.replaced) platform::RemoveFile(p.temporary);
    if (!p.backup.empty()) platform::RemoveFile(p.backup);
  }
}

// Puts the previous contents back under the targets already replaced.
void RollBack(std::vector<Pending>& pending) {
  for (auto& p : pending) {
    if (!p.replaced) continue;
    if (!p.backup.empty()) {
      // Should even this fail, the backup is the only copy of the old contents: keep it.
      platform::RenameReplacing(p.backup, p.file->path);
      p.backup.clear();
    } else {
      platform::RemoveFile(p.file->path);
    }
    p.replaced = false;
  }
}

}  // namespace

std::optional<FileError> ReplaceFiles(const std::vector<FileContents>& files) {
  std::vector<Pending> pending(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) pending[i].file = &files[i];

  auto fail = [&](const Pending& p, FileError error) {
    RollBack(pending);
    CleanUp(pending);
    error.path = p.file->path;
    return std::optional<FileError>(error);
  };

  for (auto& p : pending) {
    for (int attempt = 0;; ++attempt) {
      std::string name = TemporaryNameFor(p.file->path, "tmp");
      auto error = platform::WriteNewFile(name, p.file->bytes);
      if (!error) {
        p.temporary = name;
        break;
      }
      if (error->cause != FileErrorCause::AlreadyExists || attempt == 100) return fail(p, *error);
    }
  }
  for (auto& p : pending) {
    if (!platform::IsFile(p.file->path)) continue;
    std::string name = TemporaryNameFor(p.file->path, "bak");
    if (auto error = platform::LinkOrCopy(p.file->path, name)) return fail(p, *error);
    p.backup = name;
  }
  for (auto& p : pending) {
    if (auto error = platform::RenameReplacing(p.temporary, p.file->path)) return fail(p, *error);
    p.replaced = true;
  }
  CleanUp(pending);
  return std::nullopt;
}

std::optional<FileError> ReadFileBytes(const std::string& path, std::string& bytes, std::size_t limit) {
  // A folder is no file to read, whatever the system lets one open.
  if (platform::IsFolder(path)) return FileError{FileErrorCause::AccessDenied, path, FileStep::Open, "ein Ordner"};
  auto error = platform::ReadFile(path, limit, bytes);
  if (error && error->step == FileStep::Open && !platform::PathExists(path)) error->cause = FileErrorCause::FileNotFound;
  return error;
}

std::string FolderOf(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (platform::IsPathSeparator(path[i - 1])) return path.substr(0, i - 1);
  }
  return {};
}

std::optional<FileError> CreateFolders(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && platform::IsPathSeparator(path.back())) path.pop_back();
  if (path.empty() || platform::IsFolder(path)) return std::nullopt;
  // A drive ("C:") or the root needs no creating.
  if (path.size() == 2 && path[1] == ':') return std::nullopt;
  std::string parent = FolderOf(path);
  if (!parent.empty() && parent != path) {
    if (auto error = CreateFolders(parent)) return error;
  }
  if (auto error = platform::MakeFolder(path)) {
    if (platform::IsFolder(path)) return std::nullopt;  // made meanwhile by someone else
    return error;
  }
  return std::nullopt;
}

}  // namespace bw
