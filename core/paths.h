#pragma once
// Path helpers that need no window.
#include <string>

// An empty text stays empty; otherwise every trailing backslash is removed and one is appended.
void EnsureTrailingBackslash(std::string& text);
void EnsureTrailingBackslash(char* text);  // in place; the buffer must hold one more byte
// True when path is non-null, shorter than 260 characters and names an existing file or folder.
bool FileExists(const char* path);
// Drive ("C:" or empty) followed by the folder (with its leading and trailing backslashes)
// of a full program file name.
std::string ProgramFolderOf(const std::string& programFile);

namespace bw {

// The file name in the folder: the folder without its trailing separators, the system's
// separator, then the name; an empty folder gives the name alone.
std::string PathInFolder(const std::string& folder, const std::string& fileName);

}  // namespace bw
