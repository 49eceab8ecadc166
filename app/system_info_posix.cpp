#include <unistd.h>

#include <string>

#include "app/system_info_platform.h"

// Natively the program's folder comes from the kernel's link to the running file; folders
// then end in "/", which the folder splitting treats like a backslash.
std::string ProgramFileName() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    if (buffer.size() >= 65536) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

// There are no regional settings to ask natively; dates are written with a point.
std::string RegionalDateSeparator() { return "."; }
