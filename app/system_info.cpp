/*
 * Fills SystemInfo at construction with the first character of the regional date separator, then
 * the program folder in its 260-byte field.
 */
#include "app/system_info.h"

#include <cstring>
#include <string>

#include "core/paths.h"
#include "core/platform.h"

namespace {
constexpr std::size_t kFolderSize = 260;
}

SystemInfo::SystemInfo() : programFolder{}, dateSeparator{} {
  TakeDateSeparator(bw::platform::RegionalDateSeparator().c_str(), dateSeparator);
  GetProgramFolder(programFolder);
}

char* GetProgramFolder(char* destination) {
  const std::string folder = ProgramFolderOf(bw::platform::ProgramFileName());
  // Folder and NUL must fit 260 bytes. 260 characters would need 261, so the text is left empty.
  if (folder.size() >= kFolderSize) {
    destination[0] = '\0';
  } else {
    std::memcpy(destination, folder.c_str(), folder.size() + 1);
  }
  return destination;
}

void TakeDateSeparator(const char* value, char* separator) {
  separator[0] = value != nullptr ? value[0] : '\0';
  separator[1] = '\0';
}
