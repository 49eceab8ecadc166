#include "core/files.h"

#include "core/commit_journal.h"
#include "core/commit_seam.h"
#include "core/folder_lock.h"
#include "core/platform.h"

namespace bw {

namespace {

FileError Stopped(const std::string& path) {
  return FileError{FileErrorCause::Generic, path, FileStep::Replace, "angehalten"};
}

// The commit of one set of files in one folder, under that folder's lock (commit_journal.h
// has the steps and why they make a kill at any moment harmless).
class Commit {
public:
  Commit(const std::vector<FileContents>& files, const std::string& folder, FolderLock& lock)
      : files_(files), folder_(folder), lock_(lock), entries_(files.size()), replaced_(files.size(), false) {}

  std::optional<FileError> Run() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      // A link is followed: the file it names gets the new contents, the link stays.
      entries_[i].target = platform::FollowLinks(files_[i].path);
      const platform::PathKind kind = platform::KindOf(entries_[i].target);
      if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other) {
        return FileError{FileErrorCause::NotAFile, files_[i].path, FileStep::Replace,
                         kind == platform::PathKind::Folder ? "ein Ordner" : "keine gewöhnliche Datei"};
      }
    }
    for (std::size_t i = 0; i < files_.size(); ++i) {
      std::optional<FileError> error;
      try {
        error = WriteTemporary(i);
      } catch (...) {
        // A maker gave up: nothing was renamed yet, so removing the temporaries is all.
        for (const JournalEntry& entry : entries_) {
          if (!entry.temporary.empty()) platform::RemoveFile(entry.temporary);
        }
        throw;
      }
      if (error) return Fail(i, *error);
    }
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (!platform::IsFile(entries_[i].target)) continue;
      const std::string backup = WriterFileName(entries_[i].target, "bak");
      if (Stop()) return Stopped(files_[i].path);
      if (auto error = platform::LinkOrCopy(entries_[i].target, backup)) return Fail(i, *error);
      entries_[i].backup = backup;
    }
    if (auto error = WriteJournal(folder_, JournalDirection::Forward, entries_, changes_)) return Fail(0, *error);
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (Stop()) return Stopped(files_[i].path);
      if (auto error = platform::RenameReplacing(entries_[i].temporary, entries_[i].target)) return Fail(i, *error);
      replaced_[i] = true;
    }
    if (!RemoveWriterFiles()) return Stopped(files_[0].path);
    return std::nullopt;
  }

private:
  // True when the run is to end here as a killed process would.
  bool Stop() {
    if (!changes_.StopBeforeNext()) return false;
    lock_.Abandon();
    return true;
  }

  std::optional<FileError> WriteTemporary(std::size_t i) {
    JournalEntry& entry = entries_[i];
    for (int attempt = 0;; ++attempt) {
      const std::string name = WriterFileName(entry.target, "tmp");
      if (Stop()) return Stopped(files_[i].path);
      auto error = files_[i].make ? platform::WriteNewFile(name, files_[i].make)
                                  : platform::WriteNewFile(name, files_[i].bytes);
      if (!error) {
        entry.temporary = name;
        break;
      }
      if (error->cause != FileErrorCause::AlreadyExists || attempt == 100) return error;
    }
    // The new contents may be read and written by whom the old could.
    if (platform::IsFile(entry.target)) {
      if (Stop()) return Stopped(files_[i].path);
      if (auto error = platform::CopyPermissions(entry.target, entry.temporary)) return error;
    }
    return std::nullopt;
  }

  // Puts the old set back and removes every file of the writer; the error is file i's.
  std::optional<FileError> Fail(std::size_t i, FileError error) {
    if (changes_.stopped()) {
      lock_.Abandon();
      return Stopped(files_[i].path);
    }
    error.path = files_[i].path;
    bool anyReplaced = false;
    for (bool replaced : replaced_) anyReplaced = anyReplaced || replaced;
    if (anyReplaced) {
      // The journal turns first, so a run killed while putting files back is finished by the
      // next one in the same direction.
      if (WriteJournal(folder_, JournalDirection::Back, entries_, changes_) && changes_.stopped()) {
        lock_.Abandon();
        return Stopped(files_[i].path);
      }
      for (std::size_t k = 0; k < files_.size(); ++k) {
        if (!replaced_[k]) continue;
        if (Stop()) return Stopped(files_[i].path);
        if (!entries_[k].backup.empty()) {
          // Should even this fail, the backup is the only copy of the old contents: keep it.
          if (platform::RenameReplacing(entries_[k].backup, entries_[k].target)) keepBackups_ = true;
        } else {
          platform::RemoveFile(entries_[k].target);
        }
        replaced_[k] = false;
      }
    }
    if (!RemoveWriterFiles()) return Stopped(files_[i].path);
    return error;
  }

  // False when the run was stopped on the way.
  bool RemoveWriterFiles() {
    for (std::size_t k = 0; k < files_.size(); ++k) {
      for (const std::string* name : {&entries_[k].temporary, &entries_[k].backup}) {
        if (name->empty() || !platform::PathExists(*name)) continue;
        if (name == &entries_[k].backup && keepBackups_) continue;
        if (Stop()) return false;
        platform::RemoveFile(*name);
      }
    }
    if (keepBackups_) return true;
    if (!RemoveJournal(folder_, changes_)) {
      lock_.Abandon();
      return false;
    }
    return true;
  }

  const std::vector<FileContents>& files_;
  const std::string& folder_;
  FolderLock& lock_;
  std::vector<JournalEntry> entries_;
  std::vector<bool> replaced_;
  commit_seam::Changes changes_;
  bool keepBackups_ = false;  // a backup could not be put back: it and the journal stay
};

// Under the folder's lock, finishes what a killed run left there (commit_journal.h).
std::optional<FileError> Recover(const std::string& folder, FolderLock& lock, commit_seam::Changes& changes,
                                 const std::string& path) {
  if (!lock.locked()) return std::nullopt;
  auto error = RecoverFolder(folder, changes);
  if (changes.stopped()) {
    lock.Abandon();
    return Stopped(path);
  }
  if (error) error->path = path;
  return error;
}

}  // namespace

std::optional<FileError> ReplaceFiles(const std::vector<FileContents>& files) {
  if (files.empty()) return std::nullopt;
  const std::string folder = FolderOf(files.front().path);
  FolderLock lock(folder);
  if (lock.refused()) return lock.Refusal(files.front().path);
  commit_seam::Changes changes;
  if (auto error = Recover(folder, lock, changes, files.front().path)) return error;
  return Commit(files, folder, lock).Run();
}

std::optional<FileError> ReadFileBytes(const std::string& path, std::string& bytes, std::size_t limit,
                                       LongerFile longer) {
  const std::string folder = FolderOf(path);
  FolderLock lock(folder);
  if (lock.refused()) return lock.Refusal(path);
  commit_seam::Changes changes;
  if (auto error = Recover(folder, lock, changes, path)) return error;
  // A folder is no file to read, whatever the system lets one open.
  if (platform::IsFolder(path)) return FileError{FileErrorCause::NotAFile, path, FileStep::Open, "ein Ordner"};
  auto error = platform::ReadFile(path, limit, bytes, longer);
  if (error && error->step == FileStep::Open && !platform::PathExists(path)) error->cause = FileErrorCause::FileNotFound;
  return error;
}

std::string FolderOf(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    // A file in the root has the root as its folder, not the current one.
    if (platform::IsPathSeparator(path[i - 1])) return path.substr(0, i == 1 ? 1 : i - 1);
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
