/*
 * Reads and rewrites a settings file of "[SECTION]" and "key=value" lines, reading the whole file
 * afresh on every get and write, so no state is kept between calls. Find locates the section and
 * the key in one pass over the lines. Lookup trims and unquotes the value found; WriteString edits
 * the list of lines and hands the whole text to ReplaceFiles. Each write's outcome goes into
 * lastWriteSucceeded_, and the first failure is kept.
 */
#include "core/ini_profile.h"

#include <optional>
#include <vector>

#include "core/files.h"
#include "util/text.h"

namespace bw {

namespace {

// Small letters map to their capitals, which lie 0x20 lower (ASCII 'a' becomes 'A'); capitals and
// other bytes come back unchanged, so comparing folded bytes ignores case.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // Windows-1252 small letters à..þ (not ÷) and the four in the 0x80 row.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

// Blanks and tabs around names and values do not count, as the profile functions have it.
std::string TrimBlanks(const std::string& text) { return std::string(Trim(text, kBlanksAndTabs)); }

// A file that cannot be read gives no lines, which lookups treat as an empty file. Lines split at
// LF with one CR before it dropped, so "a\r\nb\r\n" gives "a" and "b": the final line end adds no
// empty line.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes;
  if (ReadFileBytes(path, bytes)) return lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The section name of a "[NAME]" line.
std::optional<std::string> SectionName(const std::string& line) {
  // With no ']' the rest of the line is the name; " [ Main ] x" gives "Main", its blanks trimmed.
  std::string text = TrimBlanks(line);
  if (text.empty() || text[0] != '[') return std::nullopt;
  std::size_t close = text.find(']');
  if (close == std::string::npos) close = text.size();
  return TrimBlanks(text.substr(1, close - 1));
}

// The key and the raw value of a "key=value" line; comments and other lines have none.
bool SplitEntry(const std::string& line, std::string& key, std::string& value) {
  // A ';' after leading blanks marks a comment. The first '=' splits, so a value may hold '='
  // itself; the value keeps its blanks, which Lookup trims.
  std::string text = TrimBlanks(line);
  if (text.empty() || text[0] == ';') return false;
  std::size_t equals = text.find('=');
  if (equals == std::string::npos) return false;
  key = TrimBlanks(text.substr(0, equals));
  value = text.substr(equals + 1);
  return true;
}

// No header means no such section; no entry means the key is absent from it.
struct Location {
  std::optional<std::size_t> header;  // line of the section header
  std::size_t sectionEnd = 0;         // one past the section's last line
  std::optional<std::size_t> entry;   // line of the key
  std::string storedKey;
  std::string value;
};

// Only the first section of the name is searched: the next header ends the search, and sectionEnd
// is that header's line, or the line count when the section runs to the end. Within it the first
// matching key wins.
Location Find(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
  Location where;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(lines[i]);
    if (!where.header) {
      if (name && ProfileNamesEqual(*name, section)) where.header = i;
      continue;
    }
    if (name) {
      where.sectionEnd = i;
      return where;
    }
    std::string k, v;
    if (!where.entry && SplitEntry(lines[i], k, v) && ProfileNamesEqual(k, key)) {
      where.entry = i;
      where.storedKey = k;
      where.value = v;
    }
  }
  where.sectionEnd = lines.size();
  return where;
}

// Quotes go only when both ends carry the same one: "'x'" gives x, while a value opened with '"'
// and closed with '\'' stays as it is.
std::optional<std::string> Lookup(const std::string& path, const std::string& section, const std::string& key) {
  auto lines = ReadLines(path);
  Location where = Find(lines, section, key);
  if (!where.entry) return std::nullopt;
  std::string value = TrimBlanks(where.value);
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

// Unequal lengths differ at once; otherwise each byte pair is compared after folding.
bool ProfileNamesEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

IniFileProfile::IniFileProfile(std::string path) : path_(std::move(path)) {}

// Digits are read up to the first other character: "12ab" gives 12, and "-" or "abc" give 0.
// Overflow wraps modulo 2^32, so "4294967297" gives 1; "-5" becomes 0u - 5, which turns back into
// -5 as int32_t.
int32_t IniFileProfile::GetInt(const std::string& section, const std::string& key, int32_t defaultValue) {
  auto value = Lookup(path_, section, key);
  if (!value || value->empty()) return defaultValue;
  const std::string& text = *value;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t result = 0;  // wraps as the system's conversion does
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    result = result * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

std::string IniFileProfile::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) {
  auto value = Lookup(path_, section, key);
  return value ? *value : defaultValue;
}

void IniFileProfile::WriteInt(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

// The key keeps the spelling already in the file when it is there; otherwise it is added to its
// section, or a new section is appended.
void IniFileProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  std::string oneLine = value;
  for (char& c : oneLine) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  auto lines = ReadLines(path_);
  Location where = Find(lines, section, key);
  if (where.entry) {
    std::string line = where.storedKey + "=" + oneLine;
    // A value stored as it stands is not written again: each write is a whole commit of the
    // file, flushed to the disk, and a run writes most of its settings unchanged.
    if (lines[*where.entry] == line) {
      lastWriteSucceeded_ = true;
      return;
    }
    lines[*where.entry] = std::move(line);
  } else if (where.header) {
    std::size_t at = where.sectionEnd;
    while (at > *where.header + 1 && TrimBlanks(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + oneLine);
  } else {
    // One blank line separates the new section unless the file already ends blank.
    if (!lines.empty() && !TrimBlanks(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + oneLine);
  }
  // Every line is rejoined with CR LF, so a file that used LF alone comes back with CR LF.
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  // The folder is made first because the temporary file is written beside the target.
  const std::string folder = FolderOf(path_);
  std::optional<FileError> failure;
  if (!folder.empty()) failure = CreateFolders(folder);
  if (!failure) failure = ReplaceFiles({{path_, bytes}});
  lastWriteSucceeded_ = !failure;
  // Only the first failure is kept; a later success sets lastWriteSucceeded_ again but leaves
  // firstWriteFailure_ in place.
  if (failure && !firstWriteFailure_) firstWriteFailure_ = std::move(failure);
}

}  // namespace bw
