/*
 * True when the name has attributes, whether file or folder.
 */
#include <windows.h>

#include "app/paths_platform.h"

bool PathEntryExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
