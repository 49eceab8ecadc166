#pragma once
// The shell's folder browser, opened on a folder the caller remembers.
#include <windows.h>

// folder: in and out, a NUL-terminated path in a buffer of MAX_PATH bytes. True when the user
// confirmed a folder (folder then holds its path, a drive root with its backslash, any other
// folder without one); false when the browser was cancelled (folder unchanged). A null or
// empty title shows "Wählen Sie ein Verzeichnis aus:".
bool BrowseForFolder(HWND owner, char* folder, const char* title);
