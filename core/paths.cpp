/*
 * Small path helpers: trailing backslashes, existence checks, a program's folder and a name joined
 * to its folder.
 */
#include "core/paths.h"

#include <cstring>

#include "core/platform.h"

namespace {
constexpr std::size_t kMaxPath = 260;
}

// "C:\X\\" becomes "C:\X\"; a text of backslashes only is cut to nothing and leaves "\".
void EnsureTrailingBackslash(std::string& text) {
  if (text.empty()) return;
  const auto last = text.find_last_not_of('\\');
  text.erase(last == std::string::npos ? 0 : last + 1);
  text.push_back('\\');
}

void EnsureTrailingBackslash(char* text) {
  if (text == nullptr || *text == '\0') return;
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == '\\') --length;
  // Writes one byte past the original end only when there was no trailing backslash.
  text[length] = '\\';
  text[length + 1] = '\0';
}

bool FileExists(const char* path) {
  // Longer names are refused before the file system sees them.
  if (path == nullptr || strnlen(path, kMaxPath) >= kMaxPath) return false;
  return bw::platform::PathExists(path);
}

std::string ProgramFolderOf(const std::string& programFile) {
  std::string drive;
  std::string rest = programFile;
  if (programFile.size() >= 2 && programFile[1] == ':') {
    drive = programFile.substr(0, 2);
    rest = programFile.substr(2);
  }
  // Both slashes separate folders, as the system's own path splitting has it.
  const auto lastSeparator = rest.find_last_of("\\/");
  // "C:\P\a.exe" gives "C:" and "\P\".
  const std::string folder = lastSeparator == std::string::npos ? std::string() : rest.substr(0, lastSeparator + 1);
  return drive + folder;
}

namespace bw {

std::string PathInFolder(const std::string& folder, const std::string& fileName) {
  if (folder.empty()) return fileName;
  std::size_t end = folder.size();
  while (end > 0 && platform::IsPathSeparator(folder[end - 1])) --end;
  return folder.substr(0, end) + platform::PathSeparator() + fileName;
}

}  // namespace bw
