#pragma once
// The library's own file dialogs and message box, used when the host gives it no file names.
// Only the Windows library has them (own_dialogs_win.cpp); elsewhere the host must name files.
#include <string>

namespace kartei {

// The error when the user cancels the choice of the file.
inline const char* CancelledText(bool forExport) {
  return forExport ? "Der Export wurde abgebrochen." : "Der Import wurde abgebrochen.";
}

// The library's own open (forExport false) or save dialog for a CSV file. False when the user
// cancels or there is no dialog; error then says which.
bool AskFileName(bool forExport, std::string& path, std::string& error);

// Shows an error of the library's own dialogs to the user; nothing where there is no screen.
void ShowError(const std::string& text, const std::string& caption);

}  // namespace kartei
