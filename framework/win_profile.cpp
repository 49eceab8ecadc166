/*
 * Implements the profile interface on the system's private profile functions for one file name.
 * Integers are written as decimal text through WriteString and read back with
 * GetPrivateProfileIntA. Strings are read into a buffer that grows until the value fits.
 */
#include "framework/win_profile.h"

#include <windows.h>

#include <vector>

namespace fw {

int32_t WinProfile::GetInt(const std::string& section, const std::string& key, int32_t defaultValue) {
  return static_cast<int32_t>(
      GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, fileName_.c_str()));
}

std::string WinProfile::GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) {
  // The system cuts values to the buffer without saying so: grow until the value fits.
  std::vector<char> buffer(256);
  for (;;) {
    DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                            static_cast<DWORD>(buffer.size()), fileName_.c_str());
    // A result that reaches size - 1 may have been cut, so the buffer grows fourfold: 256, 1024,
    // 4096, and so on. At 1 MiB it stops and returns what fits.
    if (length + 1 < buffer.size() || buffer.size() >= (1u << 20)) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 4);
  }
}

void WinProfile::WriteInt(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void WinProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str());
}

}  // namespace fw
