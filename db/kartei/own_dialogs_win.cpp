/*
 * Shows the common open or save dialog for a CSV file and a warning box, both owned by the active
 * window. A cancelled dialog and one that could not be shown get different German errors.
 */
#include <windows.h>
#include <commdlg.h>

#include "db/kartei/own_dialogs.h"

namespace kartei {

bool AskFileName(bool forExport, std::string& path, std::string& error) {
  // MAX_PATH bytes, empty so the dialog proposes no name; nMaxFile tells the dialog how much room
  // it has.
  char name[MAX_PATH] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = "CSV-Dateien (*.csv)\0*.csv\0Alle Dateien (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrDefExt = "csv";
  BOOL chosen;
  if (forExport) {
    dialog.lpstrTitle = "Datenbank exportieren";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    chosen = GetSaveFileNameA(&dialog);
  } else {
    dialog.lpstrTitle = "Datenbank importieren";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    chosen = GetOpenFileNameA(&dialog);
  }
  if (!chosen) {
    const DWORD code = CommDlgExtendedError();
    // CommDlgExtendedError gives 0 when the user closed the dialog without choosing, otherwise the
    // dialog's own error code.
    error = code == 0 ? CancelledText(forExport)
                      : "Der Dateidialog kann nicht angezeigt werden (Fehler " + std::to_string(code) + ").";
    return false;
  }
  path = name;
  return true;
}

void ShowError(const std::string& text, const std::string& caption) {
  MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace kartei
