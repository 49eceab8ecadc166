#pragma once
// The open-file dialogs of the imports: the KNE import's lists only files named exactly
// "EV01"; the DATEV-Format import's lists "EXTF_*.csv" first and every "*.csv" second.
#include <windows.h>

#include <string>

// path: the initial file name (at most 259 characters of it are offered) and, when the user
// confirms, the chosen full path. False when the dialog was not confirmed (path unchanged).
bool ChooseControlFileDialog(HWND owner, std::string& path);
bool ChooseBatchFileDialog(HWND owner, std::string& path);
