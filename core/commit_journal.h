#pragma once
// The journal of the one writer: written (and on the disk) before the first target of a set is
// replaced and removed after the last, it lets the next run in the folder finish a set that a
// killed run left halfway, or put the old set back, and remove what the killed run left over.
//
// A commit in a folder, under the folder's lock:
//   1. every new file is written under a temporary name beside its target and flushed;
//   2. every existing target gets a second name, its backup;
//   3. the journal is written: each target with its temporary and backup name;
//   4. the temporary files are renamed onto their targets, one after the other;
//   5. the temporary and backup files, then the journal, are removed.
// A run killed before 3 left only temporary and backup files: the old set is whole. A run
// killed after 3 left new files that are complete: the next run renames the rest into place.
// A run that fails in 4 turns the journal back before it puts the old files back, so the next
// run finishes that instead.
#include <optional>
#include <string>
#include <vector>

#include "core/commit_seam.h"
#include "core/file_error.h"

namespace bw {

struct JournalEntry {
  std::string target;     // the file replaced (symbolic links followed)
  std::string temporary;  // its new contents until renamed onto it
  std::string backup;     // a second name of its old contents; empty when it had none
};

enum class JournalDirection { Forward, Back };

// A name for a file of the writer beside target, unique within this process and across the
// processes running at once; kind is "tmp" or "bak".
std::string WriterFileName(const std::string& target, const char* kind);

// Writes the journal of folder for entries (as a temporary file renamed into place, so it is
// whole or absent). An error when it cannot; the run has then changed no target.
std::optional<FileError> WriteJournal(const std::string& folder, JournalDirection direction,
                                      const std::vector<JournalEntry>& entries, commit_seam::Changes& changes);

// Removes the journal of folder; false when the run was stopped first.
bool RemoveJournal(const std::string& folder, commit_seam::Changes& changes);

// Under the folder's lock: finishes or takes back what a killed run left in folder, then
// removes every temporary and backup file of the writer there. An error when a file could not
// be put into place; the journal then stays for the next run.
std::optional<FileError> RecoverFolder(const std::string& folder, commit_seam::Changes& changes);

}  // namespace bw
