#pragma once
// Selecting a folder in the tree of the shell's folder browser by the names the tree shows.
//
// The browser finds the folder it is asked to select by comparing the tree's item ids with
// the folder's byte for byte. Wine's item ids carry each folder's times, the time of the last
// access included, and opening the tree reads the folders it expands, so a folder whose
// parent changed since it was last read (a home directory, anything on drive Z:) is not found
// and the tree stays on the desktop, which OK would then take as the choice.
#include <windows.h>
#include <shlobj.h>

// Walks the tree of browser from its root (the desktop) along the display names of folder's
// parts, expanding each item on the way, and selects the last one. True when it did.
bool SelectFolderByNames(HWND browser, const char* folder);

// True when item (an absolute item id list) names the file-system folder path; trailing
// backslashes and case do not count.
bool ItemIsFolder(LPCITEMIDLIST item, const char* path);
