#include "core/commit_journal.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/platform.h"

namespace bw {

namespace {

constexpr const char* kJournalName = "~BUCHWANDLER.JNL";
// The first bytes of a journal, with its version; names follow, each ended by a NUL byte,
// which no file name holds.
constexpr const char kMagic[] = "BUCHWANDLER-JOURNAL 1";
constexpr const char kEnd[] = "ENDE";

std::string JournalPath(const std::string& folder) { return PathInFolder(folder, kJournalName); }

// A name in the journal: the name alone ("N") where the file is in the journal's folder, so
// the journal still fits when the folder is reached by another path; else the path ("P").
std::string Stored(const std::string& folder, const std::string& path) {
  if (FolderOf(path) != FolderOf(PathInFolder(folder, "x"))) return "P" + path;
  std::size_t name = path.size();
  while (name > 0 && !platform::IsPathSeparator(path[name - 1])) --name;
  return "N" + path.substr(name);
}

std::string Restored(const std::string& folder, const std::string& stored) {
  if (stored.size() <= 1) return {};
  return stored.front() == 'N' ? PathInFolder(folder, stored.substr(1)) : stored.substr(1);
}

std::string Encode(const std::string& folder, JournalDirection direction, const std::vector<JournalEntry>& entries) {
  std::string text = kMagic;
  text += '\0';
  text += direction == JournalDirection::Forward ? "VOR" : "ZURUECK";
  text += '\0';
  for (const JournalEntry& entry : entries) {
    for (const std::string* name : {&entry.target, &entry.temporary, &entry.backup}) {
      text += name->empty() ? std::string("-") : Stored(folder, *name);
      text += '\0';
    }
  }
  text += kEnd;
  text += '\0';
  return text;
}

bool Decode(const std::string& folder, const std::string& bytes, JournalDirection& direction,
            std::vector<JournalEntry>& entries) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    parts.push_back(bytes.substr(start, end - start));
  }
  if (start != bytes.size() || parts.size() < 3 || parts.front() != kMagic || parts.back() != kEnd ||
      (parts.size() - 3) % 3 != 0) {
    return false;
  }
  if (parts[1] == "VOR") {
    direction = JournalDirection::Forward;
  } else if (parts[1] == "ZURUECK") {
    direction = JournalDirection::Back;
  } else {
    return false;
  }
  entries.clear();
  for (std::size_t i = 2; i + 1 < parts.size(); i += 3) {
    for (std::size_t k = i; k < i + 3; ++k) {
      if (parts[k].empty() || (parts[k] != "-" && parts[k][0] != 'N' && parts[k][0] != 'P')) return false;
    }
    JournalEntry entry{Restored(folder, parts[i]), Restored(folder, parts[i + 1]), Restored(folder, parts[i + 2])};
    if (entry.target.empty() || entry.temporary.empty()) return false;
    entries.push_back(std::move(entry));
  }
  return true;
}

// Whether name is "<file>.~<digits>.<digits>.tmp" or ".bak": a file of the writer.
bool IsWriterFileName(const std::string& name) {
  auto digitsBefore = [&](std::size_t& end) {
    const std::size_t last = end;
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    return end < last;
  };
  if (name.size() < 4) return false;
  const std::string kind = name.substr(name.size() - 4);
  if (kind != ".tmp" && kind != ".bak") return false;
  std::size_t at = name.size() - 4;
  if (!digitsBefore(at) || at == 0 || name[at - 1] != '.') return false;
  --at;
  if (!digitsBefore(at) || at < 3 || name[at - 1] != '~' || name[at - 2] != '.') return false;
  return true;
}

enum class Outcome { Done, Stopped };

// Removes a file of the writer; Stopped when the run was stopped first.
Outcome Remove(const std::string& path, commit_seam::Changes& changes) {
  if (!platform::PathExists(path)) return Outcome::Done;
  if (changes.StopBeforeNext()) return Outcome::Stopped;
  platform::RemoveFile(path);
  return Outcome::Done;
}

}  // namespace

std::string WriterFileName(const std::string& target, const char* kind) {
  static unsigned long counter = 0;
  ++counter;
  return target + ".~" + std::to_string(platform::ProcessNumber()) + "." + std::to_string(counter) + "." + kind;
}

std::optional<FileError> WriteJournal(const std::string& folder, JournalDirection direction,
                                      const std::vector<JournalEntry>& entries, commit_seam::Changes& changes) {
  const std::string path = JournalPath(folder);
  const std::string temporary = WriterFileName(path, "tmp");
  if (changes.StopBeforeNext()) return FileError{FileErrorCause::Generic, path, FileStep::Create, "angehalten"};
  if (auto error = platform::WriteNewFile(temporary, Encode(folder, direction, entries))) return error;
  if (changes.StopBeforeNext()) return FileError{FileErrorCause::Generic, path, FileStep::Replace, "angehalten"};
  if (auto error = platform::RenameReplacing(temporary, path)) {
    platform::RemoveFile(temporary);
    return error;
  }
  return std::nullopt;
}

bool RemoveJournal(const std::string& folder, commit_seam::Changes& changes) {
  return Remove(JournalPath(folder), changes) == Outcome::Done;
}

std::optional<FileError> RecoverFolder(const std::string& folder, commit_seam::Changes& changes) {
  const std::string journal = JournalPath(folder);
  if (platform::PathExists(journal)) {
    std::string bytes;
    if (auto error = platform::ReadFile(journal, 1 << 20, bytes)) return error;
    JournalDirection direction = JournalDirection::Forward;
    std::vector<JournalEntry> entries;
    // A journal that is not one of ours in whole tells nothing: it was never written so.
    if (Decode(folder, bytes, direction, entries)) {
      for (const JournalEntry& entry : entries) {
        if (direction == JournalDirection::Forward) {
          // Every new file was whole before the journal was written: the ones still waiting
          // go into place.
          if (!platform::PathExists(entry.temporary)) continue;
          if (changes.StopBeforeNext()) return std::nullopt;
          if (auto error = platform::RenameReplacing(entry.temporary, entry.target)) return error;
        } else if (!entry.backup.empty()) {
          if (!platform::PathExists(entry.backup)) continue;  // put back already
          if (changes.StopBeforeNext()) return std::nullopt;
          if (auto error = platform::RenameReplacing(entry.backup, entry.target)) return error;
        } else if (!platform::PathExists(entry.temporary) && platform::PathExists(entry.target)) {
          // A target that was new had been renamed into place: it goes again.
          if (changes.StopBeforeNext()) return std::nullopt;
          platform::RemoveFile(entry.target);
        }
      }
      for (const JournalEntry& entry : entries) {
        if (Remove(entry.temporary, changes) == Outcome::Stopped) return std::nullopt;
        if (!entry.backup.empty() && Remove(entry.backup, changes) == Outcome::Stopped) return std::nullopt;
      }
    }
    if (Remove(journal, changes) == Outcome::Stopped) return std::nullopt;
  }
  // What runs killed before they wrote a journal left: under the lock no other run is
  // writing here, so every file of the writer is a leftover.
  for (const std::string& name : platform::FolderEntries(folder)) {
    if (!IsWriterFileName(name)) continue;
    if (Remove(PathInFolder(folder, name), changes) == Outcome::Stopped) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace bw
