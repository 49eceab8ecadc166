#pragma once
// The settings file read and written by the program itself, in the format of the Windows
// profile functions: "[SECTION]" lines, "key=value" lines, CR LF line ends, Windows-1252
// bytes as they are; sections and keys matched without regard to case. Each write rewrites
// the whole file atomically, creating its folder when needed; lines it does not touch
// (comments, other sections, other keys) stay as they were.
#include <optional>
#include <string>

#include "core/file_error.h"
#include "core/profile.h"

namespace bw {

class IniFileProfile : public Profile {
public:
  explicit IniFileProfile(std::string path);

  // A missing key (or an empty value) gives the default; otherwise the leading integer
  // (blanks, an optional sign, decimal digits; no digits give 0), as GetPrivateProfileInt.
  int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) override;
  // The value without blanks around it and without one pair of enclosing quotes.
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) override;
  void WriteInt(const std::string& section, const std::string& key, int32_t value) override;
  // Line ends inside the value would split it into lines of their own: they are written as blanks.
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;

  const std::string& Path() const { return path_; }
  // False after a write that could not reach the file (the profile functions report nothing either).
  bool LastWriteSucceeded() const { return lastWriteSucceeded_; }
  // Why the first write that could not reach the file failed; nullopt while every write did.
  const std::optional<FileError>& FirstWriteFailure() const { return firstWriteFailure_; }

private:
  std::string path_;
  bool lastWriteSucceeded_ = true;
  std::optional<FileError> firstWriteFailure_;
};

// Windows-1252 case-insensitive equality, as the profile functions compare names.
bool ProfileNamesEqual(const std::string& a, const std::string& b);

}  // namespace bw
