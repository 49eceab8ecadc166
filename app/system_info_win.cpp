#include <windows.h>

#include <string>

#include "app/system_info_platform.h"

std::string ProgramFileName() {
  // A longer name than the classic limit must not be cut: a cut name gives a wrong folder.
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    if (buffer.size() >= 32768) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string RegionalDateSeparator() {
  char value[16] = {};
  GetProfileStringA("intl", "sDate", ".", value, sizeof value);
  return value;
}
