#pragma once
// The open-file dialog of the DATEV import: it lists only files named exactly "EV01".
#include <windows.h>

#include <string>

// path: the initial file name (at most 259 characters of it are offered) and, when the user
// confirms, the chosen full path. False when the dialog was not confirmed (path unchanged).
bool ChooseControlFileDialog(HWND owner, std::string& path);
