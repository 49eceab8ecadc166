/*
 * True when stat succeeds, for any kind of entry.
 */
#include <sys/stat.h>

#include "app/paths_platform.h"

bool PathEntryExists(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0;
}
