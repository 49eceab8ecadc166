/*
 * Joins file names to SystemInfo's program folder, which already ends in a separator, and words
 * the missing-file message.
 */
#include "app/win/program_folder_files.h"

#include "app/system_info.h"

std::string ProgramFolderFile(const char* fileName) {
  const SystemInfo info;
  return std::string(info.programFolder) + fileName;
}

bw::Message MissingFileMessage(const std::string& path) {
  return bw::Message("Die Datei\n\n'%1'\n\nkonnte nicht gefunden werden!", path);
}
