#include "app/win/program_folder_files.h"

#include "app/system_info.h"

std::string ProgramFolderFile(const char* fileName) {
  const SystemInfo info;
  return std::string(info.programFolder) + fileName;
}

std::string MissingFileMessage(const std::string& path) {
  return "Die Datei\n\n'" + path + "'\n\nkonnte nicht gefunden werden!";
}
